#include "config/comments.h"

#include "config/reader_state.h"
#include "helpers/text.h"

std::string& cutComment(std::string& line) {
    char mark = commentChar();
    if (!line.empty() && line[0] == mark) {
        line.clear();
        return line;
    }
    // A comment character starts a comment only after a blank or a tab, so values such as
    // "a#b" keep it.
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (line[i] == mark && (line[i - 1] == ' ' || line[i - 1] == '\t')) {
            line.resize(i);
            break;
        }
    }
    while (!line.empty() && isWhite(line.back())) line.pop_back();
    return line;
}
