#include "config/dispatch/dispatch.h"

#include "config/dispatch/keyword_table.h"
#include "config/dispatch/statement_observer.h"
#include "config/statements/word_cursor.h"

namespace {

int reportUnrecognized(ReadingContext& reading, std::string_view line) {
    reportLineError(reading, "unrecognized: %.*s", static_cast<int>(line.size()), line.data());
    reading.errorSeen = true;
    return 1;
}

// The room of a very long value is not kept beyond its line.
constexpr std::size_t kSpareValueRoom = 4096;

}  // namespace

int dispatchConfigLine(ReadingContext& reading, std::string_view line, ConfigRecord& config,
                       StatementMemory& memory, StatementObserver* observer) {
    // A line that names no variable is read where it stands.
    std::string substituted;
    std::string_view text = line;
    if (line.find('[') != std::string_view::npos) {
        substituted = expandLine(reading, line);
        if (reading.stopped) return 0;  // the reading ends: this line is not read on its own
        text = substituted;
    }
    WordCursor words = WordCursor::over(text);
    std::optional<std::string_view> keyword = words.nextView();
    if (!keyword) return 0;
    const KeywordEntry* entry = findKeywordAsWritten(*keyword);
    if (!entry) return reportUnrecognized(reading, line);

    // The value follows the one delimiter after the keyword, leading blanks and tabs removed;
    // blanks alone (from a substituted variable) make a present, empty value.
    StatementValue value;
    if (std::string_view rest = words.remaining(); !rest.empty()) {
        value = std::move(memory.spareValue);
        if (!value) value.emplace();
        std::size_t start = 0;
        while (start < rest.size() && (rest[start] == ' ' || rest[start] == '\t')) ++start;
        value->assign(rest.substr(start));
    }

    StatementContext statement(std::string(*keyword), std::move(value), reading, config, memory);
    statement.line = line;
    int code = selectScopeRecord(entry->scope, statement);
    if (code == 0 && entry->handler != nullptr) {
        if (observer) observer->statementStarts(statement, *entry);
        code = entry->handler.run(statement);
        if (observer) observer->statementEnded(statement, *entry, code);
    }
    if (statement.value && statement.value->capacity() <= kSpareValueRoom)
        memory.spareValue = std::move(statement.value);
    if (code == 0 && entry->handler == nullptr) return reportUnrecognized(reading, line);
    if (code != 0 && code != kStatementStopsReading) {
        reportLineError(reading, "error %d in: %.*s", code, static_cast<int>(line.size()), line.data());
        reading.errorSeen = true;
    }
    return code;
}
