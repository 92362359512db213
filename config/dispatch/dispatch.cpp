#include "config/dispatch/dispatch.h"

#include <algorithm>

#include "config/dispatch/keyword_table.h"
#include "config/statements/word_cursor.h"
#include "helpers/text.h"

namespace {

int reportUnrecognized(ReadingContext& reading, const std::string& line) {
    reportLineError(reading, "unrecognized: %s", line.c_str());
    reading.errorSeen = true;
    return 1;
}

}  // namespace

int dispatchConfigLine(ReadingContext& reading, const std::string& line, ConfigRecord& config,
                       StatementMemory& memory) {
    // A line that names no variable is read where it stands.
    std::string substituted;
    std::string_view text = line;
    if (line.find('[') != std::string::npos) {
        substituted = reading.variables.substitute(line);
        text = substituted;
    }
    WordCursor words = WordCursor::over(text);
    std::optional<std::string_view> keywordView = words.nextView();
    if (!keywordView) return 0;
    std::string keyword(*keywordView);

    // The value follows the one delimiter after the keyword, leading blanks and tabs removed;
    // blanks alone (from a substituted variable) make a present, empty value.
    StatementValue value;
    if (std::string_view rest = words.remaining(); !rest.empty())
        value = std::string(rest.substr(std::min(rest.find_first_not_of(" \t"), rest.size())));

    std::string lowerName = keyword;
    const KeywordEntry* entry = findKeyword(strLower(lowerName));
    if (!entry) return reportUnrecognized(reading, line);

    StatementContext statement(std::move(keyword), std::move(value), reading, config, memory);
    statement.line = line;
    int code = selectScopeRecord(entry->scope, statement);
    if (code == 0) {
        if (entry->handler == nullptr) return reportUnrecognized(reading, line);
        code = entry->handler.run(statement);
    }
    if (code != 0 && code != kStatementStopsReading) {
        reportLineError(reading, "error %d in: %s", code, line.c_str());
        reading.errorSeen = true;
    }
    return code;
}
