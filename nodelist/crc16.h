#pragma once
// The nodelist CRC: CRC-16/XMODEM (polynomial 0x1021, initial value 0, no reflection, no final XOR).

#include <cstddef>
#include <cstdint>
#include <vector>

/// Sets `crc` to the initial value 0.
void crc16_init(std::uint16_t& crc);

/// Feeds `count` bytes into `crc`, with the fastest method this processor offers.
void crc16_update(std::uint16_t& crc, const void* bytes, std::size_t count);

/// Completes the computation; the value stays as it is.
void crc16_finish(std::uint16_t& crc);
/// The CRC of A followed by B, from the CRC of A, the CRC of B (each from the initial value) and
/// B's length in bytes: the CRC is linear, so A's part is A's CRC shifted by B's bits modulo P.
std::uint16_t crc16Combine(std::uint16_t first, std::uint16_t second, std::uint64_t secondLength);

/// Feeds `count` bytes into `crc` one byte at a time with the classic 256-entry table.
void crc16UpdateBytewise(std::uint16_t& crc, const void* bytes, std::size_t count);

/// One way of feeding bytes into the CRC, named for tests and benchmarks.
struct Crc16Method {
    const char* name;
    void (*update)(std::uint16_t& crc, const void* bytes, std::size_t count);
};

/// Every method this processor can run: "bytewise", "sliced", then the wider ones it supports;
/// the last one is what crc16_update uses.
std::vector<Crc16Method> crc16Methods();
