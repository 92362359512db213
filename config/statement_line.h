#pragma once
// The state of the one statement line being dispatched: the keyword as written and the words
// of its value that the handlers take one by one.

#include <optional>
#include <string>

/// The keyword of the line being dispatched, exactly as written.
const std::string& keywordAsWritten();

/// Starts a new statement line: its keyword as written and the text its words are taken from.
void beginStatementLine(const std::string& keyword, const std::string& rest);

/// The next word of the line (split at blanks and tabs), or nullopt at its end.
std::optional<std::string> nextLineToken();

/// The rest of the line after the words taken so far, leading blanks and tabs skipped; nullopt
/// when nothing is left.
std::optional<std::string> restOfLine();

/// Reads a description from the next words of the line: one word, or several in double quotes;
/// nullopt after "Error in area description!" when no word is left.
std::optional<std::string> readQuotedDescription();

/// Reports "Parameter missing after <keyword>!" for the current line.
void reportParameterMissing();
