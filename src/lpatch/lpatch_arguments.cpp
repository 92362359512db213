#include "src/lpatch/lpatch_arguments.h"

#include <cstdio>
#include <cstring>

#include "helpers/version.h"

std::optional<LpatchArguments> parseLpatchArguments(int argc, char** argv) {
    LpatchArguments args;
    int names = 0;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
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
    if (names < 2) return std::nullopt;
    return args;
}

void printLpatchUsage() {
    std::string version = GenVersionStr("lpatch", 1, 4, 0, 2, "18-09-03");
    std::fprintf(stderr, "%s - nodelist differ\n", version.c_str());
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
        stderr);
}
