#pragma once
// The differ's command line.

#include <cstdio>
#include <optional>
#include <string>

/// What the differ's command line asks for.
struct LpatchArguments {
    enum class Request { Apply, Help, Version };
    Request request = Request::Apply;  ///< --help or --version anywhere asks for that alone
    bool deleteList = false;  ///< -n: delete the old list after success
    bool deleteDiff = false;  ///< -d: delete the nodediff after success
    std::string listName;
    std::string diffName;
};

/// Reads [-n] [-d] LIST DIFF with the options anywhere and repeatable (only exactly "-n" and
/// "-d"); names after the second are ignored. nullopt on a bad option or fewer than two names.
/// "--help" or "--version" anywhere makes a request of its own.
std::optional<LpatchArguments> parseLpatchArguments(int argc, char** argv);

/// The version banner line of an argument error, --version and --help ("lpatch/lnx 1.4.0-sta
/// 18-09-03 - nodelist differ").
std::string lpatchBannerLine();

/// Writes the version banner and the usage text to `out`; with `exitCodes` (for --help) also
/// what the exit codes mean.
void printLpatchUsage(std::FILE* out, bool exitCodes);
