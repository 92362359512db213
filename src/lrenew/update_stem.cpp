/*
 * Cuts a stem after its last separator: "in/NL" gives "in/" and "NL"; with no separator, the
 * directory is empty.
 */
#include "src/lrenew/update_stem.h"

UpdateStem splitStem(const std::string& stem) {
    std::size_t cut = stem.find_last_of("/\\:");
    if (cut == std::string::npos) return {std::string(), stem};
    return {stem.substr(0, cut + 1), stem.substr(cut + 1)};
}
