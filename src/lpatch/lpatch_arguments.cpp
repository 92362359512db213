/*
 * Reads lpatch's command line into LpatchArguments and writes the banner and the usage text. -n
 * and -d may appear anywhere among the two names. --help or --version wins wherever it stands.
 */
#include "src/lpatch/lpatch_arguments.h"

#include <cstdio>
#include <cstring>

#include "helpers/lkit_version.h"

std::optional<LpatchArguments> parseLpatchArguments(int argc, char** argv) {
    LpatchArguments args;
    int names = 0;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // On --help or --version, parsing stops at once. A fresh request is returned, so options
        // and names already read are dropped.
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "--version") == 0) {
            LpatchArguments request;
            // The third byte tells "--help" from "--version".
            request.request = arg[2] == 'h' ? LpatchArguments::Request::Help
                                            : LpatchArguments::Request::Version;
            return request;
        }
        // Any other argument starting with '-', including "-" alone, makes the whole command line
        // invalid.
        if (arg[0] == '-') {
            if (std::strcmp(arg, "-n") == 0)
                args.deleteList = true;
            else if (std::strcmp(arg, "-d") == 0)
                args.deleteDiff = true;
            else
                return std::nullopt;
        } else if (names == 0) {
            args.listName = arg;
            ++names;
        } else if (names == 1) {
            args.diffName = arg;
            ++names;
        }
    }
    // Both the list and the diff name are required.
    if (names < 2) return std::nullopt;
    return args;
}

std::string lpatchBannerLine() {
    return lkitVersionStr("lpatch") + " - nodelist differ";
}

void printLpatchUsage(std::FILE* out, bool exitCodes) {
    std::fprintf(out, "%s\n", lpatchBannerLine().c_str());
    std::fputs(
        "Usage:\n"
        "   lpatch [-n] [-d] LISTNAME.DNR DIFFNAME.DNR\n"
        "\n"
        "   The -n option causes the original Nodelist to be deleted if the new\n"
        "   nodelist could be successfully generated.\n"
        "   The -d option causes the Nodediff file to be deleted if the new\n"
        "   nodelist could be successfully generated.\n"
        "\n"
        "Example:\n"
        "   lpatch -n NODELIST.253 NODEDIFF.260\n"
        "\n"
        "Remarks:\n"
        "   If you want a tool that automatically updates your nodelist\n"
        "   without you having to manually specify the day number file\n"
        "   extensions, use \"lrenew\". It will call lpatch internally.\n",
        out);
    // The extra options and exit codes are listed only for --help.
    if (exitCodes)
        std::fputs("\n"
                   "   lpatch --help      shows this text\n"
                   "   lpatch --version   shows the version\n"
                   "\n"
                   "Exit codes:\n"
                   "   0   the new list was written and verified, and every deletion asked for\n"
                   "       succeeded\n"
                   "   8   anything else; the reason is written to standard error\n",
                   out);
}
