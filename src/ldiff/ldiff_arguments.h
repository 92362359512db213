#pragma once
// The nodediff maker's command line.

#include <cstdio>
#include <optional>
#include <string>

/// What ldiff's command line asks for.
struct LdiffArguments {
    enum class Request { Diff, Help, Version };
    Request request = Request::Diff;  ///< --help or --version anywhere asks for that alone
    std::string oldName;
    std::string newName;
    std::optional<std::string> diffName;  ///< absent: the nodediff goes to standard output
};

/// Reads OLDLIST NEWLIST [DIFF]; nullopt on any other argument that begins with a hyphen or on
/// fewer than two or more than three names. "--help" or "--version" anywhere makes a request of
/// its own.
std::optional<LdiffArguments> parseLdiffArguments(int argc, char** argv);

/// The version banner line ("ldiff/lnx 1.4.0-sta 18-09-03 - nodediff maker").
std::string ldiffBannerLine();

/// Writes the version banner and the usage text to `out`; with `full` also the options and what
/// the exit codes mean.
void printLdiffUsage(std::FILE* out, bool full);
