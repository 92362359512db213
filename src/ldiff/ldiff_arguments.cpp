/*
 * Turns ldiff's command line into LdiffArguments and writes its banner and usage text.
 * parseLdiffArguments scans the arguments once: the first "--help" or "--version" ends the scan
 * with that request, any other argument that begins with a hyphen fails it, and the rest collect
 * as list names. ldiffBannerLine opens the usage text and also serves as the version line.
 */
#include "src/ldiff/ldiff_arguments.h"

#include <cstring>
#include <vector>

#include "helpers/lkit_version.h"

std::optional<LdiffArguments> parseLdiffArguments(int argc, char** argv) {
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "--version") == 0) {
            LdiffArguments request;
            // The two options differ at their third character, so arg[2] alone tells them apart.
            request.request = arg[2] == 'h' ? LdiffArguments::Request::Help : LdiffArguments::Request::Version;
            return request;
        }
        // Any other argument with a leading hyphen, a lone "-" included, makes the whole command
        // line invalid.
        if (arg[0] == '-') return std::nullopt;  // a file of such a name can be given as ./-name
        names.push_back(arg);
    }
    // "ldiff A B" leaves diffName empty, so the nodediff goes to standard output; a fourth name is
    // refused.
    if (names.size() < 2 || names.size() > 3) return std::nullopt;
    LdiffArguments args;
    args.oldName = names[0];
    args.newName = names[1];
    if (names.size() == 3) args.diffName = names[2];
    return args;
}

std::string ldiffBannerLine() {
    return lkitVersionStr("ldiff") + " - nodediff maker";
}

void printLdiffUsage(std::FILE* out, bool full) {
    std::fprintf(out, "%s\n", ldiffBannerLine().c_str());
    std::fputs(
        "Usage:\n"
        "   ldiff OLDLIST NEWLIST [DIFF]\n"
        "\n"
        "   Writes the nodediff that turns OLDLIST into NEWLIST to the file DIFF,\n"
        "   or to standard output. NEWLIST's name must end in its day number\n"
        "   (NODELIST.260); give DIFF the same day number, as lpatch expects.\n"
        "\n"
        "Example:\n"
        "   ldiff NODELIST.253 NODELIST.260 NODEDIFF.260\n",
        out);
    // Only "--help" asks for the full text; the usage shown after a bad command line stops at the
    // example.
    if (full)
        std::fputs("\n"
                   "   ldiff --help      shows this text\n"
                   "   ldiff --version   shows the version\n"
                   "\n"
                   "Exit codes:\n"
                   "   0   the nodediff was written\n"
                   "   8   anything else (a file missing or no nodelist, a NEWLIST that lpatch\n"
                   "       could not make, a write that failed); the reason is written to\n"
                   "       standard error\n",
                   out);
}
