#pragma once
// The directives that take effect only where the current condition is true (set, include and
// commentchar), the comment rule that commentchar changes, and the words of directive lines.

#include <cstddef>
#include <string>
#include <string_view>

#include "config/reading/reader_state.h"

/// The directive a line begins with.
enum class DirectiveWord : unsigned char {
    None,
    If,
    Ifdef,  ///< ifdef or ifndef
    Elseif,
    Elif,
    Else,
    Endif,
    Set,
    Include,
    CommentChar,
};

/// The directive whose word `line` holds at `pos`: the first of "if ", "ifdef ", "ifndef ",
/// "elseif ", "elif ", "else", "endif", "set ", "include" and "commentchar" followed by white
/// space that matches there without regard to case, else None. A line that cannot begin with any
/// of them is told by its first two characters.
DirectiveWord directiveWordAt(std::string_view line, std::size_t pos);

/// True for the directives that work also where the current condition is false.
constexpr bool isConditionalDirective(DirectiveWord word) {
    return word >= DirectiveWord::If && word <= DirectiveWord::Endif;
}

/// Processes the `set`, `include` or `commentchar` directive `directive` whose word starts at
/// `word` in `line` on `state`.
void handleStatementDirective(ReaderState& state, DirectiveWord directive, std::string_view line,
                              std::size_t word);

/// True when `line` holds `word` at `pos`, compared without regard to case.
bool directiveAt(std::string_view line, std::size_t pos, std::string_view word);

/// `text` without white space at either end.
std::string_view trimWhite(std::string_view text);

/// Applies the comment rule with comment character `mark` to `line`: a line that begins
/// with it becomes empty, else it ends at the first one after a blank or tab; trailing white
/// space is removed. Returns what is left of `line`.
std::string_view cutComment(std::string_view line, char mark);
