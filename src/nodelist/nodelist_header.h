#pragma once
// The two readers of a nodelist's header line and the CRC of the rest of the file.

#include <cstdint>

/// The differ's reading of a header: day number and, when present, the CRC.
struct NodelistHeader {
    bool ok = false;          ///< an LF came after the day number's hyphen
    std::uint16_t day = 0;    ///< first run of digits after the first hyphen (16-bit wrap)
    bool has_crc = false;     ///< a run of digits followed the colon after the day number
    std::uint16_t crc = 0;    ///< that run of digits (16-bit wrap), 0 when none
};

/// The checker's expected CRC: the first run of digits after the first colon of the header line
/// of file descriptor `fd` (read from its start); nullopt-like `found` false when there is none
/// or the file ends before the first LF. The descriptor is left just behind the header line.
struct HeaderChecksum {
    bool found = false;
    std::uint16_t crc = 0;
};
HeaderChecksum read_header_checksum(int fd);

/// Reads the header line of `fd` from its current position with the differ's state machine.
NodelistHeader read_nodelist_header(int fd);

/// The CRC of the bytes from the current position of `fd` up to the first 0x1A or the end.
std::uint16_t crc_of_rest(int fd);
