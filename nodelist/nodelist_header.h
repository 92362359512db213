#pragma once
// The two readers of a nodelist's header line and the CRC of the rest of the file.

#include <cstddef>
#include <cstdint>

/// The differ's reading of a header: day number and, when present, the CRC.
struct NodelistHeader {
    bool ok = false;          ///< an LF came after the day number's hyphen
    std::uint16_t day = 0;    ///< first run of digits after the first hyphen (16-bit wrap)
    bool has_crc = false;     ///< a run of digits followed the colon after the day number
    std::uint16_t crc = 0;    ///< that run of digits (16-bit wrap), 0 when none
};

/// The checker's reading of a header: the expected CRC, when the header line holds one.
struct HeaderChecksum {
    /// Why a file that could be read states no CRC.
    enum class Missing {
        Nothing,     ///< a CRC was found, or the read failed
        EmptyFile,   ///< the file holds no byte at all
        NotAHeader,  ///< its first line is no comment line, so no header
        NoLineEnd,   ///< the file ends before the header line's LF
        NoDigits,    ///< no digits follow a colon on the header line
    };
    bool found = false;       ///< digits followed the first colon before the line's LF
    std::uint16_t crc = 0;    ///< that run of digits (16-bit wrap), 0 when none
    bool readFailed = false;  ///< reading the file failed (found is false then)
    Missing missing = Missing::Nothing;
};

/// Reads the header line of `fd` from its current position (the start of a freshly opened file)
/// with the checker's state machine; the expected CRC is the first run of digits after the first
/// colon. A first line that does not begin with ';' is no header and a file that ends before its
/// first LF holds no checksum. On success the position is left just behind the header line's LF.
HeaderChecksum read_header_checksum(int fd);

/// Reads the header line of `fd` from its current position with the differ's state machine;
/// `ok` is false when the first line does not begin with ';', the LF comes before a day number's
/// hyphen or the file ends before any LF.
NodelistHeader read_nodelist_header(int fd);

/// The block size the CRC reads a list in. 256 KiB measured fastest: few system calls, and a
/// block is still in the processor's cache when the CRC reads it after the copy from the page
/// cache (1 MiB blocks were 25% slower).
constexpr std::size_t kCrcBlockSize = std::size_t{256} << 10;
/// From this many bytes on, the CRC is computed in two halves on two threads and combined.
constexpr std::int64_t kSplitCrcSize = std::int64_t{8} << 20;

/// The CRC of the bytes from the current position of `fd` up to the first 0x1A or the end;
/// `readFailed` (when given) tells whether a read failed before the end was reached.
std::uint16_t crc_of_rest(int fd, bool* readFailed = nullptr);

/// A nodelist's CRC as its header states it and as its body gives it.
struct ListCrcCheck {
    bool readFailed = false;     ///< the file could not be read to its end
    bool hasCrc = false;         ///< the header states a CRC (the checker's reading)
    std::uint16_t expected = 0;  ///< the CRC the header states
    std::uint16_t computed = 0;  ///< the CRC of the bytes after the header line
    /// The stated CRC fails as stored but matches with each lone LF read as CR LF.
    bool matchesWithCrLf = false;
    /// True when the file was read and a stated CRC matches (a list without one passes).
    bool passes() const { return !readFailed && (!hasCrc || expected == computed); }
};

/// Checks the whole nodelist open as `fd` from its start, as the checker does.
ListCrcCheck checkListCrc(int fd);
