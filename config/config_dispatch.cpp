/*
 * Turns one prepared line into a stored setting. Variables are substituted, the first
 * blank-delimited word is lowercased and looked up in the keyword table, and its row's handler
 * stores the value. Each failure is reported with the line as written, before substitution, and
 * sets the shared errorSeen flag, which readConfigLines checks after the last line.
 */
#include "config/config_dispatch.h"

#include "config/keyword_table.h"
#include "config/preprocessor.h"
#include "config/statement_line.h"
#include "helpers/text.h"

namespace {

int reportUnrecognized(const std::string& line) {
    reportLineError("unrecognized: %s", line.c_str());
    errorSeen() = true;
    return 1;
}

}  // namespace

int dispatchConfigLine(const std::string& line, ConfigRecord& config) {
    std::string copy = substituteVariables(line);
    std::size_t start = 0;
    while (start < copy.size() && isBlank(copy[start])) ++start;
    if (start == copy.size()) return 0;
    std::size_t end = start;
    while (end < copy.size() && !isBlank(copy[end])) ++end;
    std::string keyword = copy.substr(start, end - start);

    // The value follows the one delimiter after the keyword, leading blanks and tabs removed;
    // blanks alone (from a substituted variable) make a present, empty value.
    StatementValue value;
    std::string rest;
    // A single delimiter that ends the line leaves the value absent; any blanks after that
    // delimiter give a present, empty value.
    if (end < copy.size() && end + 1 < copy.size()) {
        rest = copy.substr(end + 1);
        value = rest.substr(std::min(rest.find_first_not_of(" \t"), rest.size()));
    }
    beginStatementLine(keyword, value.value_or(""));

    std::string lowerName = keyword;
    const KeywordEntry* entry = findKeyword(strLower(lowerName));
    if (!entry || !entry->handler) return reportUnrecognized(line);

    int code = entry->handler(value, config);
    // A handler that refuses the statement is reported and counted as an unknown keyword, so 1 is
    // returned, not its code.
    if (code == kStatementNotHandled) return reportUnrecognized(line);
    if (code != 0) {
        reportLineError("error %d in: %s", code, line.c_str());
        errorSeen() = true;
    }
    return code;
}
