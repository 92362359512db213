#pragma once
// Writing a statement as a line that the loader reads back into the same keyword and value.
// A line is cut at its comment, trimmed at its end and has its variables substituted before its
// value is taken, so a few characters cannot stand as themselves: "[" is written as a reference
// to the variable "[" (which the reader defines as "["), and a comment character after a blank
// or a tab, and white space at the end of a value, as references to escape variables that the
// shown configuration defines at its top.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The escape variables that the lines written so far refer to.
class LineEscapes {
public:
    /// Appends to `line` the text that the reader turns into `text`, where the line's comment
    /// character is '#'; `line` holds the start of the line already.
    void appendValue(std::string& line, std::string_view text);

    /// Appends to `line` the text that the reader's substitution turns into `text` (only "["
    /// changes), for directive lines, which no comment cut or trim reaches.
    static void appendSubstituted(std::string& line, std::string_view text);

    /// The `set` lines that define the escape variables referred to (empty when none is).
    std::string definitions() const;

private:
    std::uint32_t used_ = 0;  ///< one bit per escape variable
};

/// The line `keyword value` (`keyword` alone for an absent value) that gives the statement
/// exactly `value`.
std::string statementLine(std::string_view keyword, const std::optional<std::string>& value,
                          LineEscapes& escapes);
