#pragma once
// The differ's command line.

#include <optional>
#include <string>

/// What the differ's command line asks for.
struct LpatchArguments {
    bool deleteList = false;  ///< -n: delete the old list after success
    bool deleteDiff = false;  ///< -d: delete the nodediff after success
    std::string listName;
    std::string diffName;
};

/// Reads [-n] [-d] LIST DIFF with the options anywhere and repeatable (only exactly "-n" and
/// "-d"); names after the second are ignored. nullopt on a bad option or fewer than two names.
std::optional<LpatchArguments> parseLpatchArguments(int argc, char** argv);

/// Writes the version banner and the usage text to standard error.
void printLpatchUsage();
