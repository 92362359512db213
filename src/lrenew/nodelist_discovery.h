#pragma once
// Finding the day-numbered files of a nodelist (NAME.DDD) and picking the newest instance by the
// date in its header.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/record/config_record.h"

/// The `julians` entry of a file not examined yet.
inline constexpr std::int32_t kNotExamined = 0;
/// The `julians` entry of a file found unusable (not examined again during the same update).
inline constexpr std::int32_t kUnusable = -1;

/// The day-numbered files found in one directory, in listing order, with a day count per file.
struct FileList {
    std::vector<std::string> names;    ///< entry names without directory part, in listing order
    std::vector<std::int32_t> julians; ///< per file: kNotExamined, later its header's day count or kUnusable
    std::size_t capacity = 5;          ///< entries allocated; grows to 2 x capacity + 2 when full

    FileList() {
        names.reserve(capacity);
        julians.reserve(capacity);
    }
    /// Number of entries in use.
    std::size_t count() const { return names.size(); }
};

/// Appends a copy of `name` with day count 0, growing the list as its capacity rule says.
bool filelist_add(FileList& list, std::string_view name);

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

/// The entries of `directory` (ending in '/', or empty for the current one) named `base` + "." +
/// three characters whose last two are digits (and the first too unless `anyFirst`); none when
/// the directory holds no such entry, or cannot be read (then with the reason in `problem`).
std::optional<FileList> find_nodelistfiles(const std::string& directory, const std::string& base,
                                           bool anyFirst, std::string* problem = nullptr);

/// The full path of the instance of nodelist `index` whose header carries the latest date, or none.
std::optional<std::string> findNodelist(const ConfigRecord& config, std::size_t index);

/// The full path of the list named `name` + ".DDD" in `dir` (ending in '/') whose header carries
/// the latest date, or none.
std::optional<std::string> findNodelistIn(const std::string& dir, const std::string& name);
