#pragma once
// Finding the day-numbered files of a nodelist (NAME.DDD) and picking the newest instance by the
// date in its header.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_record.h"

/// The day-numbered files found in one directory, in listing order, with a day count per file.
struct FileList {
    std::vector<std::string> names;    ///< entry names without directory part, in listing order
    std::vector<std::int32_t> julians; ///< per file: 0 when added, later its header's day count or -1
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

/// The day count of the header date (year and day number) of the nodelist at `path`, or -1.
std::int32_t read_header_date(const std::string& path);

/// The entries of `directory` (ending in '/', or empty for the current one) named `base` + "." +
/// three characters whose last two are digits (and the first too unless `anyFirst`); none when
/// the directory cannot be read or holds no such entry.
std::optional<FileList> find_nodelistfiles(const std::string& directory, const std::string& base,
                                           bool anyFirst);

/// The full path of the instance of nodelist `index` whose header carries the latest date, or none.
std::optional<std::string> findNodelist(const ConfigRecord& config, std::size_t index);
