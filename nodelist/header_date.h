#pragma once
// The date a nodelist's header carries, as the updater reads it: the year before " -- " and the
// day number after it, from the first 299 characters of the first line, which must be a comment
// line; and the first line itself.

#include <cstdint>
#include <optional>
#include <string>

/// The day count of the header date (year and day number) of the nodelist at `path`, or -1 with
/// the reason in `problem` (when given) when the file cannot be read or its header is invalid.
std::int32_t read_header_date(const std::string& path, std::string* problem = nullptr);

/// The day count a header line (its first 299 characters) carries, -1 when it is invalid.
std::int32_t headerLineDaycount(const std::string& line);

/// The day count the header of the open file `fd` carries, read from its start as
/// read_header_date reads it, -1 when it cannot be read or is invalid; logs nothing.
std::int32_t headerDateOfFile(int fd);

/// The first line of the file at `path` through its LF (at most 4096 bytes; the whole file when
/// it has no LF), none when it cannot be opened or is empty. Links are not followed and a FIFO
/// does not block.
std::optional<std::string> firstLineOf(const std::string& path);

/// The first line of the open file `fd`, read from its start as firstLineOf reads it; none when
/// it cannot be read or is empty.
std::optional<std::string> firstLineOfFile(int fd);
