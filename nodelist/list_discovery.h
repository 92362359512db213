#pragma once
// Finding the day-numbered files of a nodelist (NAME.DDD) in a directory and picking the newest
// list by the date in its header (nodelist/header_date.h reads it).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

/// The entries of `directory` (ending in '/', or empty for the current one) named `base` + "." +
/// three characters whose last two are digits (and the first too unless `anyFirst`); none when
/// the directory holds no such entry, or cannot be read (then with the reason in `problem`).
std::optional<FileList> find_nodelistfiles(const std::string& directory, const std::string& base,
                                           bool anyFirst, std::string* problem = nullptr);

/// A nodelist file and the day count its header carries.
struct DatedList {
    std::string path;
    std::int32_t date = -1;
};

/// The list named `name` + ".DDD" in `dir` (ending in '/') whose header carries the latest date
/// (its full path), or none.
std::optional<DatedList> findNodelistIn(const std::string& dir, const std::string& name);
