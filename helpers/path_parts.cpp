/*
 * Splits after the last separator: "a/b/c" gives "a/b/" and "c"; "c" gives "" and "c".
 */
#include "helpers/path_parts.h"

PathParts splitPath(std::string_view path, std::string_view separators) {
    std::size_t cut = path.find_last_of(separators);
    if (cut == std::string_view::npos) return {std::string(), std::string(path)};
    return {std::string(path.substr(0, cut + 1)), std::string(path.substr(cut + 1))};
}
