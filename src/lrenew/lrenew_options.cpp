/*
 * Turns lrenew's arguments into LrenewOptions, checks numeric values against their ranges with
 * wholeNumber, and prints the banner and usage text. Arguments are read left to right: help or
 * version ends parsing at once, the first bad argument ends it with mode Invalid and a problem
 * text, and a later occurrence of an option overrides an earlier one. Options not given keep their
 * defaults from LrenewOptions.
 */
#include "src/lrenew/lrenew_options.h"

#include <cstdio>
#include <string>

#include "config/loading.h"
#include "helpers/lkit_version.h"
#include "src/lrenew/run_metrics.h"

namespace {

// The whole number `text` spells when it lies in [least, most]; none otherwise.
std::optional<std::uint32_t> wholeNumber(const std::string& text, std::uint32_t least, std::uint32_t most) {
    // At most nine digits, so value * 10 + digit never exceeds 999999999 and cannot overflow 32
    // bits. Leading zeros pass: "007" gives 7.
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + std::uint32_t(c - '0');
    }
    // Bounds are inclusive: for --stale-after, "0" is refused because least is 1, while --keep
    // accepts "0".
    if (value < least || value > most) return std::nullopt;
    return value;
}

}  // namespace

LrenewOptions parseLrenewArguments(int argc, char** argv) {
    LrenewOptions options;
    // Returns a copy of options marked Invalid, so each "return invalid(...)" ends the parse with
    // that problem.
    auto invalid = [&options](std::string problem) {
        options.mode = LrenewMode::Invalid;
        options.problem = std::move(problem);
        return options;
    };
    // The value of option `name` ("--name VALUE" or "--name=VALUE"); none when `arg` is not it,
    // and a problem when its value is missing.
    int i = 1;
    std::string missing;
    auto valueOf = [&](const std::string& arg, const std::string& name) -> std::optional<std::string> {
        // "--keep=3" yields "3"; "--keep=" yields an empty value, which the numeric checks then
        // refuse.
        if (arg.rfind(name + "=", 0) == 0) return arg.substr(name.size() + 1);
        if (arg != name) return std::nullopt;
        // When the option is the last argument, its name is recorded and none returned, so the
        // remaining tests of the chain fail too and the missing branch reports it.
        if (i + 1 >= argc) {
            missing = name;
            return std::nullopt;
        }
        // The next argument is taken as the value whatever it is: "--keep --check" makes "--check"
        // the value of --keep, which wholeNumber refuses.
        return std::string(argv[++i]);
    };
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        // Help and version win only over what follows: "--keep x --help" is already Invalid, while
        // "--help --keep x" shows help.
        if (arg == "--help" || arg == "-h") {
            options.mode = LrenewMode::Help;
            return options;
        }
        if (arg == "--version" || arg == "-V") {
            options.mode = LrenewMode::Version;
            return options;
        }
        // A plain switch with no value; giving it twice changes nothing.
        if (arg == "--check") {
            options.mode = LrenewMode::Check;
        } else if (std::optional<std::string> command = valueOf(arg, "--on-change")) {
            options.onChange = *command;
        } else if (std::optional<std::string> days = valueOf(arg, "--stale-after")) {
            std::optional<std::uint32_t> value = wholeNumber(*days, 1, kMostStaleAfterDays);
            if (!value)
                return invalid("option '--stale-after' takes a whole number of days from 1 to " +
                               std::to_string(kMostStaleAfterDays) + ", not '" + *days + "'");
            options.staleAfter = static_cast<std::int32_t>(*value);
        } else if (std::optional<std::string> kept = valueOf(arg, "--keep")) {
            std::optional<std::uint32_t> value = wholeNumber(*kept, 0, kMostKept);
            if (!value)
                return invalid("option '--keep' takes a whole number from 0 to " + std::to_string(kMostKept) +
                               ", not '" + *kept + "'");
            options.keep = *value;
        } else if (std::optional<std::string> file = valueOf(arg, "--metrics")) {
            // An empty text from metricsPathProblem means the file is accepted; otherwise its text
            // completes "option '--metrics' ...".
            if (std::string problem = metricsPathProblem(*file); !problem.empty())
                return invalid("option '--metrics' " + problem);
            options.metrics = *file;
        } else if (!missing.empty()) {
            // Reached only after valueOf found the option without its value; the wording names
            // what that option takes.
            return invalid("option '" + missing + "' needs " +
                           (missing == "--on-change" ? "a command" : missing == "--metrics" ? "a file" : "a number"));
        } else {
            // Every other argument, a bare word too, is refused, since lrenew takes no operands.
            return invalid("unknown option '" + arg + "'");
        }
    }
    return options;
}

const char* lrenewBanner() {
    // Built once on the first call; the static string keeps the returned pointer valid for the
    // rest of the program.
    static const std::string banner = lkitVersionStr("lrenew");
    return banner.c_str();
}

void printLrenewUsage(bool toStandardError) {
    // lrenewMain asks for standard output when help is requested.
    std::FILE* out = toStandardError ? stderr : stdout;
    std::fprintf(out, "%s - nodelist updater\n", lrenewBanner());
    std::fputs(
        "Usage: lrenew [--check] [--on-change COMMAND] [--stale-after DAYS] [--keep N]\n"
        "              [--metrics FILE]\n"
        "       lrenew --help | --version\n"
        "\n"
        "Keeps every nodelist of the configuration current: finds the newest list in\n"
        "the nodelist directory, applies the nodediffs (with lpatch) or full lists of\n"
        "the following weeks, unpacking archives with the configured unpackers, and\n"
        "creates a first list from a full update where none exists. It logs to\n"
        "lkit.log in the configured log directory.\n"
        "\n"
        "   --check     a dry run: every step of a run, unpacking into a private\n"
        "               directory and applying nodediffs there; says per nodelist what\n"
        "               a run would do and why, and exits as the run would. Nothing is\n"
        "               installed or logged, no lock is taken\n"
        "   --on-change COMMAND\n"
        "               after a pass that created or updated a list, run COMMAND with\n"
        "               /bin/sh, LRENEW_CHANGED holding the new lists, one a line\n"
        "   --stale-after DAYS\n"
        "               a list that waits for its update is a warning (exit 4) once it\n"
        "               is more than DAYS old (default 14), for networks that skip weeks\n"
        "   --keep N    keep the N most recent replaced lists of each nodelist in\n"
        "               lrenew.old/ in the nodelist directory (default 0)\n"
        "   --metrics FILE\n"
        "               after the run, write FILE for monitoring (the Prometheus text\n"
        "               format of the node exporter's textfile collector), also when\n"
        "               the run failed\n"
        "   -h, --help     show this text\n"
        "   -V, --version  show the version\n"
        "\n",
        out);
    // A build with a configuration directory of its own names the file it looks for there.
    std::string builtIn = builtinConfigDir();
    // With no built-in directory the file is looked for as "config" in the current directory;
    // otherwise the directory text is placed directly before "config", with no separator added.
    if (builtIn.empty())
        std::fputs("The configuration file is named by MESHRC (else \"config\" in the current\n"
                   "directory).\n",
                   out);
    else
        std::fprintf(out, "The configuration file is named by MESHRC (else %sconfig).\n", builtIn.c_str());
    std::fputs(
        "Exit codes 4 and 8 come with the outcome lines of the lists concerned on\n"
        "standard error; a run ending with 0 prints nothing. LRENEW_LOCK_WAIT sets\n"
        "how many seconds a run waits for another run on the same nodelist directory\n"
        "(default 600).\n"
        "\n"
        "Exit codes:\n"
        "   0   every nodelist is current, was brought up to date or created, or waits\n"
        "       for this week's update\n"
        "   4   a list is more than two weeks old (--stale-after), a list cannot be\n"
        "       created or updated because nothing is configured or found for it, the\n"
        "       chain of updates is broken, an update dropped the system's own address\n"
        "       or a link's, or marked it Down or Hold, a replaced list could not be\n"
        "       kept, or the log or the monitoring file could not be written\n"
        "   8   an update failed (lpatch, unpacker, copy, a damaged full list, an\n"
        "       unreadable directory) and the list is not current; the run could not\n"
        "       start; another run kept the nodelist directory too long; the\n"
        "       --on-change command failed; or the run was stopped by a signal\n"
        "   64  a usage error (an unknown option, or an LRENEW_* value that does not\n"
        "       fit)\n"
        "   75  --check could not check (no private directory) or was stopped\n"
        "   69  no configuration file was found\n"
        "   78  the configuration has errors\n",
        out);
}
