#include "src/meshconfig/statement_line.h"

#include "helpers/text.h"

namespace {

/// An escape variable: the character it holds and its name.
struct Escape {
    char character;
    const char* name;
};

constexpr Escape kEscapes[] = {
    {' ', "meshconfig.space"}, {'\t', "meshconfig.tab"},      {'\v', "meshconfig.vtab"},
    {'\f', "meshconfig.formfeed"}, {'#', "meshconfig.hash"},
};

}  // namespace

void LineEscapes::appendSubstituted(std::string& line, std::string_view text) {
    for (char c : text) {
        if (c == '[') line += "[[]";
        else line += c;
    }
}

void LineEscapes::appendValue(std::string& line, std::string_view text) {
    auto refer = [&](char c) {
        for (std::size_t i = 0; i < std::size(kEscapes); ++i) {
            if (kEscapes[i].character != c) continue;
            used_ |= 1u << i;
            line += '[';
            line += kEscapes[i].name;
            line += ']';
            return true;
        }
        return false;
    };
    // The white space at the end, which the reader trims off the line.
    std::size_t kept = text.size();
    while (kept > 0 && isWhite(text[kept - 1])) --kept;
    for (std::size_t i = 0; i < kept; ++i) {
        char c = text[i];
        if (c == '[') line += "[[]";
        else if (c == '#' && !line.empty() && isBlank(line.back())) refer(c);
        else line += c;
    }
    for (std::size_t i = kept; i < text.size(); ++i)
        if (!refer(text[i])) line += text[i];  // a line break: the caller says it cannot be written
}

std::string LineEscapes::definitions() const {
    std::string lines;
    for (std::size_t i = 0; i < std::size(kEscapes); ++i)
        if (used_ & (1u << i))
            lines += std::string("set ") + kEscapes[i].name + "=\"" + kEscapes[i].character + "\"\n";
    return lines;
}

std::string statementLine(std::string_view keyword, const std::optional<std::string>& value,
                          LineEscapes& escapes) {
    std::string line(keyword);
    if (!value) return line;
    line += ' ';
    // An empty value is a blank after the delimiter, one that the line's trim leaves alone.
    if (value->empty()) escapes.appendValue(line, " ");
    else escapes.appendValue(line, *value);
    return line;
}
