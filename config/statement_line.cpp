/*
 * Keeps one shared line state (a keyword, its text and a cursor) that beginStatementLine resets
 * and the readers advance. nextLineToken takes one blank-separated word at a time, and restOfLine
 * takes all that remains. readQuotedDescription builds on nextLineToken, so words already taken
 * are not part of the description.
 */
#include "config/statement_line.h"

#include "config/preprocessor.h"
#include "helpers/text.h"

namespace {

// cursor indexes text and only moves forward until beginStatementLine sets it back to 0.
struct StatementLine {
    std::string keyword;
    std::string text;
    std::size_t cursor = 0;
};

StatementLine& line() {
    static StatementLine state;
    return state;
}

}  // namespace

const std::string& keywordAsWritten() { return line().keyword; }

void beginStatementLine(const std::string& keyword, const std::string& rest) {
    line().keyword = keyword;
    line().text = rest;
    line().cursor = 0;
}

std::optional<std::string> nextLineToken() {
    StatementLine& s = line();
    while (s.cursor < s.text.size() && isBlank(s.text[s.cursor])) ++s.cursor;
    if (s.cursor >= s.text.size()) return std::nullopt;
    std::size_t start = s.cursor;
    while (s.cursor < s.text.size() && !isBlank(s.text[s.cursor])) ++s.cursor;
    std::string token = s.text.substr(start, s.cursor - start);
    if (s.cursor < s.text.size()) ++s.cursor;  // the delimiter is consumed with the word
    return token;
}

std::optional<std::string> restOfLine() {
    StatementLine& s = line();
    while (s.cursor < s.text.size() && isBlank(s.text[s.cursor])) ++s.cursor;
    if (s.cursor >= s.text.size()) return std::nullopt;
    std::string rest = s.text.substr(s.cursor);
    // With the cursor at the end, a later nextLineToken or restOfLine returns nullopt.
    s.cursor = s.text.size();
    return rest;
}

std::optional<std::string> readQuotedDescription() {
    std::optional<std::string> token = nextLineToken();
    if (!token) {
        reportLineError("Error in area description!");
        return std::nullopt;
    }
    std::string description;
    bool quoted = (*token)[0] == '"';
    bool closed = false;
    if (quoted) {
        // A lone quote only opens the description; any other word ending in a quote closes it.
        for (bool first = true; token; first = false) {
            description += *token;
            description += ' ';
            if (token->back() == '"' && !(first && *token == "\"")) {
                closed = true;
                break;
            }
            token = nextLineToken();
        }
    } else {
        description = *token + ' ';
    }
    // Drops the space added after the last word: the words "Fido and echo" give "Fido echo", then
    // Fido echo once both quotes are erased.
    description.pop_back();
    if (quoted) {
        description.erase(0, 1);
        // An unclosed description runs to the line's end and keeps its last character; a lone
        // quote with nothing after it leaves an empty string.
        if (closed && !description.empty()) description.pop_back();
    }
    return description;
}

void reportParameterMissing() {
    reportLineError("Parameter missing after %s!", keywordAsWritten().c_str());
}
