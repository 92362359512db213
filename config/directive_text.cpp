/*
 * Word tests for directive lines: a case-blind match of a word at a position, and trimming white
 * space from both ends of a view.
 */
#include "config/directive_text.h"

#include "helpers/text.h"

bool directiveAt(const std::string& line, std::size_t pos, std::string_view word) {
    return line.size() - pos >= word.size() &&
           casePrefixCompare(std::string_view(line).substr(pos), word, word.size()) == 0;
}

std::string_view trimWhite(std::string_view text) {
    while (!text.empty() && isWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && isWhite(text.back())) text.remove_suffix(1);
    return text;
}
