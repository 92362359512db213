#include "src/lrenew/children.h"

#include <string>

#include "helpers/log.h"
#include "src/lrenew/run_settings.h"
#include "src/lrenew/taken_files.h"

ChildOutput childOutputToLog() {
    const LogState* log = currentLog();
    if (log && log->logEcho) return {};
    return [](std::string_view line) {
        std::string text;
        for (char c : line) text.push_back(static_cast<unsigned char>(c) < 0x20 && c != '\t' ? '?' : c);
        writeLog('6', "> %s", text.c_str());
    };
}

ChildLimits unpackerLimits(const UpdatePass& pass, const std::string& directory) {
    std::uint64_t left = pass.share.budgetLeft;
    std::uint64_t fileLimit = sizeLimit();
    if (fileLimit == 0 || left < fileLimit) fileLimit = left;
    ChildLimits limits{childTimeoutSeconds(), fileLimit, kChildOutputLimit};
    // The file size limit bounds each file; the pass's budget bounds all of them together.
    if (left != UINT64_MAX) limits.withinLimits = [directory, left] { return bytesUnder(directory) <= left; };
    return limits;
}

ChildLimits commandLimits() { return {childTimeoutSeconds(), 0, kChildOutputLimit}; }

void reportChildEnd(UpdatePass& pass, const std::string& what, const ChildLimits& limits,
                    const ChildEnd& end) {
    if (end.droppedBytes != 0)
        writeLog('6', "%llu more bytes of output dropped", static_cast<unsigned long long>(end.droppedBytes));
    if (end.timedOut) {
        writeLog('A', "%s did not end within %u seconds", what.c_str(), limits.timeoutSeconds);
        pass.fail(what + " did not end within " + std::to_string(limits.timeoutSeconds) + " seconds");
    }
    if (end.stopped) {
        writeLog('A', "%s was stopped: what it wrote went beyond the size budget of the pass", what.c_str());
        pass.fail(what + " was stopped: what it wrote went beyond the size budget of the pass (LRENEW_SIZE_LIMIT)");
    }
}
