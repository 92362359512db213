/*
 * Gives the log sink for a child's lines: level '6', control characters other than tab shown as
 * '?'; none while the log echoes.
 */
#include "src/lrenew/child_output.h"

#include <string>

#include "helpers/log.h"

ChildOutput childOutputToLog() {
    const LogState* log = currentLog();
    if (log && log->logEcho) return {};
    return [](std::string_view line) {
        std::string text;
        for (char c : line) text.push_back(static_cast<unsigned char>(c) < 0x20 && c != '\t' ? '?' : c);
        writeLog('6', "> %s", text.c_str());
    };
}
