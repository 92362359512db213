/*
 * Implements the table-driven CRC-16 described in crc16.h. The 256-entry table is built at compile
 * time, and updates feed it one byte at a time.
 */
#include "src/nodelist/crc16.h"

#include <array>

namespace {

// Each entry is one byte placed in the top of a zero register and shifted out MSB first through
// eight conditional XOR steps.
constexpr std::array<std::uint16_t, 256> makeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned c = i << 8;
        for (int k = 0; k < 8; ++k) c = (c & 0x8000) ? ((c << 1) ^ 0x1021) : (c << 1);
        table[i] = static_cast<std::uint16_t>(c & 0xFFFF);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kTable = makeTable();

}  // namespace

void crc16_init(std::uint16_t& crc) { crc = 0; }

void crc16_update_bytewise(std::uint16_t& crc, const void* bytes, std::size_t count) {
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    unsigned c = crc;
    // The register's top byte XORed with the input byte picks the table entry, and the mask keeps
    // the register at 16 bits.
    for (std::size_t i = 0; i < count; ++i) c = ((c << 8) ^ kTable[((c >> 8) ^ p[i]) & 0xFF]) & 0xFFFF;
    crc = static_cast<std::uint16_t>(c);
}

void crc16_update(std::uint16_t& crc, const void* bytes, std::size_t count) {
    crc16_update_bytewise(crc, bytes, count);
}

void crc16_finish(std::uint16_t&) {}
