#include "config/dispatch/dispatch.h"

#include <algorithm>

#include "config/dispatch/keyword_table.h"
#include "config/reading/line_errors.h"
#include "config/reading/reader_state.h"
#include "config/reading/variables.h"
#include "config/statements/word_cursor.h"
#include "helpers/text.h"

namespace {

int reportUnrecognized(const std::string& line) {
    reportLineError("unrecognized: %s", line.c_str());
    errorSeen() = true;
    return 1;
}

}  // namespace

int dispatchConfigLine(const std::string& line, ConfigRecord& config, StatementMemory& memory) {
    WordCursor words(substituteVariables(line));
    std::optional<std::string> keyword = words.next();
    if (!keyword) return 0;

    // The value follows the one delimiter after the keyword, leading blanks and tabs removed;
    // blanks alone (from a substituted variable) make a present, empty value.
    StatementValue value;
    if (std::string_view rest = words.remaining(); !rest.empty())
        value = std::string(rest.substr(std::min(rest.find_first_not_of(" \t"), rest.size())));

    std::string lowerName = *keyword;
    const KeywordEntry* entry = findKeyword(strLower(lowerName));
    if (!entry) return reportUnrecognized(line);

    StatementContext statement(*keyword, std::move(value), config, memory);
    statement.line = line;
    int code = selectScopeRecord(entry->scope, statement);
    if (code == 0) {
        if (entry->handler == nullptr) return reportUnrecognized(line);
        code = entry->handler.run(statement);
    }
    if (code != 0 && code != kStatementStopsReading) {
        reportLineError("error %d in: %s", code, line.c_str());
        errorSeen() = true;
    }
    return code;
}
