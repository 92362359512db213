#pragma once
// Growing texts and the text helpers shared by the configuration library and the programs.
// A growing text is a std::string; "none" is an absent std::optional or a null pointer.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// True for a blank or a tab, the characters that separate the words of a line.
constexpr bool isBlank(char c) { return c == ' ' || c == '\t'; }

/// True for blank, tab, line feed, vertical tab, form feed and carriage return.
constexpr bool isWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

/// True for the ASCII digits 0 to 9.
constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// True for the ASCII digits 0 to 9, of a byte read as an int (-1 at the end of a file is none).
constexpr bool isDigit(int c) { return c >= '0' && c <= '9'; }

/// `text` with every control character (below 0x20, and 0x7F) written as a C escape (\n, \t,
/// \x1b): a name from outside cannot split a log line or a message in two.
std::string escapeControls(std::string_view text);

/// Appends `piece`; returns the position where the appended part begins.
std::size_t xappend(std::string& text, std::string_view piece);

/// Appends all `pieces` in order with one enlargement; returns where the appended part begins.
std::size_t xappendMany(std::string& text, std::initializer_list<std::string_view> pieces);

/// Formats like printf into at most 1024 characters and appends them; returns the number appended.
/// A longer piece writes the overflow report to standard error and ends the process abnormally.
int xscatprintf(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// Removes the last character of `text` once when it equals `c`; returns `text`.
std::string& stripTrailingChar(std::string& text, char c);

/// Removes every leading character of `text` that occurs in `set`; returns `text`.
std::string& stripLeadingChars(std::string& text, std::string_view set);

/// Turns A to Z into a to z in place; returns `text`.
std::string& strLower(std::string& text);

/// Turns a to z into A to Z in place; returns `text`.
std::string& strUpper(std::string& text);

/// Compares on lower-cased unsigned bytes: negative, 0 or positive; a proper prefix is smaller.
int caseCompare(std::string_view a, std::string_view b);

/// Compares at most `n` characters on lower-cased bytes: 0 when they agree, else 1 or -1.
int casePrefixCompare(std::string_view a, std::string_view b, std::size_t n);

/// 0 when both are the same text or both none; -1 when only a is none, 1 when only b is none;
/// else the exact byte comparison (negative, 0, positive).
int nullSafeCmp(const char* a, const char* b);

/// As nullSafeCmp, comparing without regard to case.
int nullSafeCaseCmp(const char* a, const char* b);

/// 1 when the whole `text` matches the wildcard `pattern` (*, ?, [sets], \ escapes), else 0.
int wildMatch(std::string_view text, std::string_view pattern);

/// As wildMatch on upper-cased copies of both texts.
int wildMatchNoCase(std::string_view text, std::string_view pattern);
