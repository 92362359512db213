#pragma once

#include <string>

/// A configured update stem split into its directory part and the base name of its files.
struct UpdateStem {
    std::string directory;  ///< up to and including the last '/', '\' or ':'; empty when none
    std::string base;       ///< the rest
};

/// Splits `stem` at its last '/', '\' or ':'.
UpdateStem splitStem(const std::string& stem);
