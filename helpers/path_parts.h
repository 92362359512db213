#pragma once
// Splitting a path into its directory part and its last component.

#include <string>
#include <string_view>

/// The characters at which configured update stems and the program's invocation name are split:
/// the directory separators of every platform the suite runs on (and the drive colon). Part of how
/// a configuration is read; a stem like "C:NODEDIFF" splits after the colon.
inline constexpr std::string_view kStemSeparators = "/\\:";

/// A path split at its last separator.
struct PathParts {
    std::string directory;  ///< up to and including the last separator; empty when there is none
    std::string name;       ///< the rest
};

/// Splits `path` at its last character out of `separators` ('/' unless given).
inline PathParts splitPath(std::string_view path, std::string_view separators = "/") {
    std::size_t cut = path.find_last_of(separators);
    if (cut == std::string_view::npos) return {std::string(), std::string(path)};
    return {std::string(path.substr(0, cut + 1)), std::string(path.substr(cut + 1))};
}
