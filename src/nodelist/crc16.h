#pragma once
// The nodelist CRC: CRC-16/XMODEM (polynomial 0x1021, initial value 0, no reflection, no final XOR).

#include <cstddef>
#include <cstdint>

/// Sets `crc` to the initial value 0.
void crc16_init(std::uint16_t& crc);

/// Feeds `count` bytes into `crc`, with the fastest method this processor offers.
void crc16_update(std::uint16_t& crc, const void* bytes, std::size_t count);

/// Completes the computation; the value stays as it is.
void crc16_finish(std::uint16_t& crc);

/// Feeds `count` bytes into `crc` one byte at a time with the classic 256-entry table.
void crc16_update_bytewise(std::uint16_t& crc, const void* bytes, std::size_t count);

/// Feeds `count` bytes into `crc` eight bytes per step (the portable fast method).
void crc16_update_sliced(std::uint16_t& crc, const void* bytes, std::size_t count);
