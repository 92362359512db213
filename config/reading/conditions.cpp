/*
 * Evaluates the expressions of if and elseif: an optional leading "not ", then a left text, a
 * two-character operator and a right text. findOperator finds the first unquoted ==, !=, =~ or !~.
 * The operator's second character picks caseless equality or a caseless wildcard match, a first
 * character '!' negates that, and "not" negates the outcome again.
 */
#include "config/reading/conditions.h"

#include <cstdio>

#include "config/reading/directives.h"
#include "helpers/text.h"

namespace {

// Part of the output format, the comma the other reader messages lack included: keep it as it is.
constexpr char kBadExpression[] = "Bad if expression in config %s, line %d: '%s'\n";

/// The position of the operator in `text` from `from` on, or npos; quotes hide operators.
std::size_t findOperator(const std::string& text, std::size_t from) {
    bool quoted = false;
    // The bound i + 1 < size keeps text[i + 1] in range, so an operator character at the very end
    // is never taken.
    for (std::size_t i = from; i + 1 < text.size(); ++i) {
        char c = text[i];
        char next = text[i + 1];
        // A backslash before a backslash or a quote skips that character, so \" between quotes
        // does not end the quoting.
        if (c == '\\' && (next == '\\' || next == '"')) {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && (c == '=' || c == '!') && (next == '=' || next == '~')) {
            return i;
        }
    }
    return std::string::npos;
}

}  // namespace

bool evaluateCondition(ReadingContext& reading, std::string text) {
    std::size_t pos = 0;
    while (pos < text.size() && isWhite(text[pos])) ++pos;
    bool invert = false;
    // "not" counts only with a blank after it, so "nothing == x" is not negated.
    if (casePrefixCompare(std::string_view(text).substr(pos), "not ", 4) == 0) {
        invert = true;
        pos += 4;
        while (pos < text.size() && isWhite(text[pos])) ++pos;
    }
    std::size_t op = findOperator(text, pos);
    if (op == std::string::npos) {
        std::fprintf(stderr, kBadExpression, reading.fileName.c_str(), reading.lineCount,
                     text.c_str());
        reading.errorSeen = true;
        // With no operator the branch is still read (not read after "not"), after the message.
        return !invert;
    }
    std::string_view left = trimWhite(std::string_view(text).substr(pos, op - pos));
    std::string_view right = trimWhite(std::string_view(text).substr(op + 2));
    // Example: "Hpt == hpt" is true; "hpt =~ h*" is true; "hpt !~ h*" is false.
    bool result = text[op + 1] == '=' ? caseCompare(left, right) == 0
                                      : wildMatchNoCase(left, right) != 0;
    if (text[op] == '!') result = !result;
    return invert ? !result : result;
}
