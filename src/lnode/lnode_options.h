#pragma once
// The command line of lnode: a query (addresses, `search TEXT`, --flag), `export binkd|userlist`,
// `changes [OLD NEW]` or `lists`, with the lists to read (-c FILE, or -f LIST with --format and
// --zone) and the output's form (--json, -o FILE).

#include <optional>
#include <string>
#include <vector>

/// What lnode is asked to do.
enum class LnodeCommand { Query, ExportBinkd, ExportUserlist, Changes, Lists, Help, Version, Invalid };

/// The command line, read.
struct LnodeOptions {
    LnodeCommand command = LnodeCommand::Invalid;
    std::optional<std::string> configFile;  ///< -c FILE; else MESHRC and the built-in directory
    std::vector<std::string> listFiles;     ///< -f LIST...: these lists, no configuration
    int format = 0;                         ///< --format for -f lists: the configuration's codes
    unsigned zone = 0;                      ///< --zone for -f lists
    bool zoneGiven = false;
    std::vector<std::string> addresses;     ///< query: addresses and patterns ("-": standard input)
    std::optional<std::string> search;      ///< query: `search TEXT`
    std::vector<std::string> flags;         ///< query: --flag FLAG...
    bool json = false;                      ///< query: --json
    std::optional<std::string> output;      ///< export: -o FILE
    std::vector<std::string> arguments;     ///< changes: OLD NEW
    std::string problem;                    ///< for Invalid: what is wrong
};

/// Exit status of a usage error (sysexits' EX_USAGE).
inline constexpr int kLnodeUsageStatus = 64;

/// The options `argv` asks for; -h and -V are --help and --version.
LnodeOptions parseLnodeArguments(int argc, char** argv);

/// The version banner.
const char* lnodeBanner();

/// Writes the usage text, which also says what the exit codes mean, to standard output.
void printLnodeUsage();
