#include "config/reading/directives.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "config/reading/config_files.h"
#include "helpers/text.h"

namespace {

// Part of the output format, "characters" included: keep it as it is.
constexpr char kInvalidCommentChar[] =
    "\"%s\", line %d: CommentChar - '%c' is not valid comment characters!\n";

constexpr std::string_view kCommentChars = "!#$%;";

/// The value of a `set` after its "=" and the blanks behind it: the text between double quotes
/// (an escaped quote does not close it), else the whole rest of the line.
std::string setValue(std::string_view rest) {
    if (rest.empty() || rest[0] != '"') return std::string(rest);
    for (std::size_t i = 1; i < rest.size(); ++i)
        if (rest[i] == '"' && rest[i - 1] != '\\') return std::string(rest.substr(1, i - 1));
    return std::string(rest.substr(1));
}

void handleSet(ReadingContext& reading, const std::string& line, std::size_t word) {
    std::string text = reading.variables.substitute(line);
    std::size_t lineFeed = text.find('\n');
    if (lineFeed != std::string::npos) text.resize(lineFeed);
    std::size_t start = word + 4;
    std::size_t equals = text.find('=', start);
    if (equals == std::string::npos) {
        std::fprintf(stderr, "Incorrect set in config %s line %d!\n", reading.fileName.c_str(),
                     reading.lineCount);
        reading.errorSeen = true;
        return;
    }
    std::string name(trimWhite(std::string_view(text).substr(start, equals - start)));
    std::size_t valueStart = equals + 1;
    while (valueStart < text.size() && isWhite(text[valueStart])) ++valueStart;
    reading.variables.define(name, setValue(std::string_view(text).substr(valueStart)));
}

void handleInclude(ReaderState& state, const std::string& line, std::size_t word) {
    ReadingContext& reading = state.reading;
    std::string text = reading.variables.substitute(line);
    std::size_t start = word + 7;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    std::string name = text.substr(start);
    while (!name.empty() && isWhite(name.back())) name.pop_back();

    for (const IncludeFrame& frame : state.includes) {
        if (frame.name == name) {
            std::fprintf(stderr,
                         "Line %d: WARNING: recursive include of file %s detected and fixed!\n",
                         reading.lineCount, name.c_str());
            return;
        }
    }
    std::FILE* stream = openConfigFile(name);
    if (!stream) {
        std::fprintf(stderr, "Can't open include file %s: %s!\n", name.c_str(), std::strerror(errno));
        reading.errorSeen = true;
        return;
    }
    state.includes.push_back(
        {state.stream, reading.lineCount, std::move(reading.fileName), state.position});
    state.stream = stream;
    reading.fileName = name;
    reading.lineCount = 0;
    state.position = 0;
}

void handleCommentChar(ReaderState& state, const std::string& line, std::size_t pos) {
    const ReadingContext& reading = state.reading;
    while (pos < line.size() && isWhite(line[pos])) ++pos;
    if (pos == line.size()) {
        std::printf("\"%s\", line %d: There is a comment character missing after CommentChar!\n",
                    reading.fileName.c_str(), reading.lineCount);
    } else if (kCommentChars.find(line[pos]) != std::string_view::npos) {
        state.commentChar = line[pos];
    } else {
        std::printf(kInvalidCommentChar, reading.fileName.c_str(), reading.lineCount, line[pos]);
    }
}

}  // namespace

bool handleStatementDirective(ReaderState& state, const std::string& line, std::size_t word) {
    if (directiveAt(line, word, "set ")) {
        handleSet(state.reading, line, word);
    } else if (directiveAt(line, word, "include")) {
        handleInclude(state, line, word);
    } else if (directiveAt(line, word, "commentchar") && word + 11 < line.size() &&
               isWhite(line[word + 11])) {
        handleCommentChar(state, line, word + 11);
    } else {
        return false;
    }
    return true;
}

bool directiveAt(const std::string& line, std::size_t pos, std::string_view word) {
    return line.size() - pos >= word.size() &&
           casePrefixCompare(std::string_view(line).substr(pos), word, word.size()) == 0;
}

std::string_view trimWhite(std::string_view text) {
    while (!text.empty() && isWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && isWhite(text.back())) text.remove_suffix(1);
    return text;
}

std::string& cutComment(std::string& line, char mark) {
    if (!line.empty() && line[0] == mark) {
        line.clear();
        return line;
    }
    // A comment character starts a comment only after a blank or a tab, so values such as
    // "a#b" keep it.
    for (std::size_t i = line.find(mark, 1); i != std::string::npos; i = line.find(mark, i + 1)) {
        if (line[i - 1] == ' ' || line[i - 1] == '\t') {
            line.resize(i);
            break;
        }
    }
    while (!line.empty() && isWhite(line.back())) line.pop_back();
    return line;
}
