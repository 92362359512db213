#include "src/lrenew/lrenew_options.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "helpers/builtin_config_dir.h"
#include "helpers/lkit_version.h"

LrenewMode parseLrenewArguments(int argc, char** argv) {
    if (argc < 2) return LrenewMode::Run;
    if (argc > 2) return LrenewMode::Invalid;
    if (std::strcmp(argv[1], "--check") == 0) return LrenewMode::Check;
    if (std::strcmp(argv[1], "--help") == 0) return LrenewMode::Help;
    if (std::strcmp(argv[1], "--version") == 0) return LrenewMode::Version;
    return LrenewMode::Invalid;
}

const char* lrenewBanner() {
    static const std::string banner = lkitVersionStr("lrenew");
    return banner.c_str();
}

void printLrenewUsage(bool toStandardError) {
    std::FILE* out = toStandardError ? stderr : stdout;
    std::fprintf(out, "%s - nodelist updater\n", lrenewBanner());
    std::fputs(
        "Usage: lrenew [--check | --help | --version]\n"
        "\n"
        "Keeps every nodelist of the configuration current: finds the newest list in\n"
        "the nodelist directory, applies the nodediffs (with lpatch) or full lists of\n"
        "the following weeks, unpacking archives with the configured unpackers, and\n"
        "creates a first list from a full update where none exists. It logs to\n"
        "lkit.log in the configured log directory.\n"
        "\n"
        "   --check     read the configuration and show, for each nodelist, its newest\n"
        "               list and the update files a run would try next; nothing is\n"
        "               written, unpacked or logged\n"
        "   --help      show this text\n"
        "   --version   show the version\n"
        "\n",
        out);
    // A build with a configuration directory of its own names the file it looks for there.
    std::string builtIn = builtinConfigDir();
    if (builtIn.empty())
        std::fputs("The configuration file is named by MESHRC (else \"config\" in the current\n"
                   "directory). LRENEW_LOCK_WAIT sets how many seconds a run waits for another\n"
                   "run on the same nodelist directory (default 600).\n",
                   out);
    else
        std::fprintf(out,
                     "The configuration file is named by MESHRC (else %s%sconfig).\n"
                     "LRENEW_LOCK_WAIT sets how many seconds a run waits for another run on the\n"
                     "same nodelist directory (default 600).\n",
                     builtIn.c_str(), builtIn.back() == '/' ? "" : "/");
    std::fputs(
        "\n"
        "Exit codes:\n"
        "   0   every nodelist is current, was brought up to date or created, or waits\n"
        "       for this week's update\n"
        "   4   a list is more than two weeks old, or a list cannot be created or\n"
        "       updated because nothing is configured or found for it\n"
        "   8   an update failed (lpatch, unpacker, copy, a damaged full list, an\n"
        "       unreadable directory) and the list is not current; the run could not\n"
        "       start; or another run kept the nodelist directory too long\n"
        "   69  no configuration file was found\n"
        "   78  the configuration has errors\n",
        out);
}
