/*
 * Formats a program's version string from its name, the platform tag, major, minor and patch
 * level, a branch suffix and, except for releases, a date. Branch 1 wants an odd minor and patch
 * level 0, and branches 2 and 3 want an even minor. A breach only writes a report to standard
 * error, and the string is still built: ("nl", 1, 4, 2, 3, d) gives "nl/lnx 1.4.2-rel".
 */
#include "helpers/version.h"

#include <cstdio>

#include "helpers/text.h"

namespace {

// The line numbers the misuse reports name: part of the messages as they are specified.
constexpr unsigned kCurrentMinorLine = 183;
constexpr unsigned kCurrentPatchLine = 186;
constexpr unsigned kStableMinorLine = 192;
constexpr unsigned kReleaseMinorLine = 197;

}  // namespace

std::string GenVersionStr(const char* program, unsigned major, unsigned minor, unsigned patchlevel,
                          unsigned branch, const char* date) {
    // Stays empty for a branch other than 1 to 3, so the patch level then ends the number part.
    const char* suffix = "";
    switch (branch) {
        case 1:
            suffix = "-cur";
            if (minor % 2 == 0)
                std::fprintf(stderr, "version:%u: illegal usage of GenVersionStr(): minor value for current branch must be odd!\n", kCurrentMinorLine);
            if (patchlevel != 0)
                std::fprintf(stderr, "version:%u: illegal usage of GenVersionStr(): patchlevel value for current branch must be zero!\n", kCurrentPatchLine);
            break;
        case 2:
            suffix = "-sta";
            if (minor % 2 != 0)
                std::fprintf(stderr, "version:%u: illegal usage of GenVersionStr(): minor value for stable branch must be even!\n", kStableMinorLine);
            break;
        case 3:
            suffix = "-rel";
            if (minor % 2 != 0)
                std::fprintf(stderr, "version:%u: illegal usage of GenVersionStr(): minor value for release branch must be even!\n", kReleaseMinorLine);
            break;
        default:
            break;  // unknown branches get no suffix
    }
    std::string text;
    // A release string stops after the suffix, and the date is formatted only for the other
    // branches. A result over 1024 characters ends the process inside xscatprintf.
    if (branch == 3)
        xscatprintf(text, "%s%s %u.%u.%u%s", program, kPlatformTag, major, minor, patchlevel, suffix);
    else
        xscatprintf(text, "%s%s %u.%u.%u%s %s", program, kPlatformTag, major, minor, patchlevel, suffix, date);
    return text;
}
