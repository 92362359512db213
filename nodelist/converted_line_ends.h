#pragma once
// Lists whose line ends were converted on the way (a text-mode transfer, a repository that turns
// CR LF into LF): their CRC fails as stored although their content is intact.

#include <cstdint>
#include <string>

/// The CRC of the bytes from the current position of `fd` up to the first 0x1A or the end, with
/// each LF that no CR precedes read as CR LF: the CRC the list had before its line ends were
/// converted. `readFailed` (when given) tells whether a read failed before the end.
std::uint16_t crcWithCrLfLineEnds(int fd, bool* readFailed = nullptr);

/// What a message adds when a list's CRC fails as stored but matches with CR LF line ends.
inline constexpr const char* kConvertedLineEnds =
    "its CRC matches with CR LF line ends: the line ends were converted on the way, the content is intact";

/// True when the bytes of `fd` from offset `body` (just behind the header line) give CRC `stated`
/// with each lone LF read as CR LF, and can be read to their end.
bool matchesWithCrLfLineEnds(int fd, std::int64_t body, std::uint16_t stated);

/// The line that says so of the list `name`, as every program that checks a CRC writes it
/// ("Nodelist NAME: its CRC matches with CR LF line ends: ...\n").
std::string convertedLineEndsNote(const std::string& name);
