/*
 * Builds the bounds a child process runs within and turns the way it ended into a failure. Each
 * ChildLimits carries a timeout, a file size limit and an output cap. unpackerLimits also adds a
 * check of the pass's remaining budget against the target directory. childEndFailure reads a
 * ChildEnd after the child is done.
 */
#include "src/lrenew/children.h"

#include <string>

#include "helpers/directory_tree.h"
#include "helpers/file_handle.h"
#include "helpers/log.h"
#include "helpers/stop_signals.h"
#include "src/lrenew/run_settings.h"

ChildOutput childOutputToLog() {
    const LogState* log = currentLog();
    // An empty ChildOutput leaves the child's output on the terminal the log already echoes to.
    if (log && log->logEcho) return {};
    return [](std::string_view line) {
        std::string text;
        for (char c : line) text.push_back(static_cast<unsigned char>(c) < 0x20 && c != '\t' ? '?' : c);
        writeLog('6', "> %s", text.c_str());
    };
}

ChildLimits unpackerLimits(const Workspace& work, const std::string& directory) {
    std::uint64_t left = work.budgetLeft();
    std::uint64_t fileLimit = sizeLimit();
    // A file size limit of 0 means none, so the budget left takes its place; otherwise the smaller
    // wins, e.g. a limit of 10 MB with 4 MB left gives 4 MB.
    if (fileLimit == 0 || left < fileLimit) fileLimit = left;
    ChildLimits limits{childTimeoutSeconds(), fileLimit, kChildOutputLimit};
    // The file size limit bounds each file; the pass's budget bounds all of them together.
    if (left != UINT64_MAX)
        limits.withinLimits = [directory, left] {
            FileHandle dir(env().openDirectoryAt(kNoDirectory, directory));
            return !dir.isOpen() || bytesInTree(dir.fd()) <= left;
        };
    return limits;
}

ChildLimits commandLimits() { return {childTimeoutSeconds(), 0, kChildOutputLimit}; }

std::optional<Failure> childEndFailure(const std::string& what, const ChildLimits& limits, const ChildEnd& end) {
    if (end.droppedBytes != 0)
        writeLog('6', "%llu more bytes of output dropped", static_cast<unsigned long long>(end.droppedBytes));
    // Checked in order of signal, timeout, then budget stop; only the first that holds is
    // returned. Only the budget failure's second text names LRENEW_SIZE_LIMIT.
    if (end.stoppedBySignal != 0) {
        std::string words = what + " was ended: the run was stopped by signal " + signalName(end.stoppedBySignal);
        return Failure{words, words};
    }
    if (end.timedOut) {
        std::string seconds = std::to_string(limits.timeoutSeconds);
        return Failure{what + " did not end within " + seconds + " seconds",
                       what + " did not end within " + seconds + " seconds"};
    }
    if (end.stopped)
        return Failure{what + " was stopped: what it wrote went beyond the size budget of the pass",
                       what + " was stopped: what it wrote went beyond the size budget of the pass (LRENEW_SIZE_LIMIT)"};
    return std::nullopt;
}
