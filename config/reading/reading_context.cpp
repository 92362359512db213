/*
 * Expands and defines the variables of one load, and counts their bytes against
 * kVariableBudgetBytes. Once either count passes the budget, stopped is set, and both functions
 * then leave variables alone. It also prints messages located at the current file and line.
 */
#include "config/reading/reading_context.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Ends the load: its variables have spent the budget that `what` names.
void stopOverBudget(ReadingContext& reading, const char* what) {
    std::fprintf(stderr, "Variables %s more than %zu MiB in config %s line %d!\n", what,
                 kVariableBudgetBytes >> 20, reading.fileName.c_str(), reading.lineCount);
    reading.errorSeen = true;
    reading.stopped = true;
}

}  // namespace

std::string expandLine(ReadingContext& reading, std::string_view line) {
    if (reading.stopped) return std::string(line);
    std::size_t inserted = 0;
    std::string text = reading.variables.substitute(std::string(line), &inserted);
    // The inserted bytes add up over the whole load, so many small expansions can also reach the
    // budget.
    reading.expandedBytes += inserted;
    if (reading.expandedBytes > kVariableBudgetBytes) {
        stopOverBudget(reading, "expanded to");
        // The line that passes the budget comes back unexpanded.
        return std::string(line);
    }
    if (text.size() > kMostLineBytes) {
        reportLineError(reading, "Line longer than %zu bytes after its variables are replaced!", kMostLineBytes);
        reading.errorSeen = true;
        // The cut line is still returned, so reading goes on after the error.
        text.resize(kMostLineBytes);
    }
    return text;
}

void defineVariable(ReadingContext& reading, const std::string& name, const std::string& value) {
    if (reading.stopped) return;
    reading.variables.define(name, value);
    // The definition that passes the budget is kept; only later ones are ignored.
    if (reading.variables.heldBytes() > kVariableBudgetBytes) stopOverBudget(reading, "hold");
}

void reportLineError(const ReadingContext& reading, const char* format, ...) {
    std::printf("\"%s\", line %d: ", reading.fileName.c_str(), reading.lineCount);
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
}
