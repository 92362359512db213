/*
 * Runs lpatch. It parses the arguments and answers --help or --version. Otherwise it applies the
 * nodediff, copies that step's messages to standard error, and returns 0 on success or 8 on
 * failure.
 */
#include "src/lpatch/lpatch.h"

#include <cstdio>
#include <optional>

#include "nodelist/nodediff_application.h"
#include "src/lpatch/lpatch_arguments.h"

namespace {

constexpr int kFailed = 8;

}  // namespace

int lpatchMain(int argc, char** argv) {
    std::optional<LpatchArguments> args = parseLpatchArguments(argc, argv);
    if (!args) {
        // Bad arguments print the usage to standard error, without the exit-code section.
        printLpatchUsage(stderr, false);
        return kFailed;
    }
    if (args->request == LpatchArguments::Request::Help) {
        printLpatchUsage(stdout, true);
        return 0;
    }
    if (args->request == LpatchArguments::Request::Version) {
        std::printf("%s\n", lpatchBannerLine().c_str());
        return 0;
    }
    NodediffResult result =
        applyNodediff({args->listName, args->diffName, args->deleteList, args->deleteDiff});
    // The messages are written whether or not the patch succeeded.
    std::fwrite(result.messages.data(), 1, result.messages.size(), stderr);
    return result.ok ? 0 : kFailed;
}
