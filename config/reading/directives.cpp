#include "config/reading/directives.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "config/reading/config_files.h"
#include "helpers/env.h"
#include "helpers/text.h"

namespace {

// Part of the output format, "characters" included: keep it as it is.
constexpr char kInvalidCommentChar[] =
    "\"%s\", line %d: CommentChar - '%c' is not valid comment characters!\n";

constexpr std::string_view kCommentChars = "!#$%;";

// Includes nested deeper than this are refused: a loop of includes under names the check for
// recursion does not see as one (a/b and ./a/b) would otherwise run until no file can be opened.
constexpr std::size_t kMostIncludeDepth = 32;

/// The value of a `set` after its "=" and the blanks behind it: the text between double quotes
/// (an escaped quote does not close it), else the whole rest of the line.
std::string setValue(std::string_view rest) {
    if (rest.empty() || rest[0] != '"') return std::string(rest);
    for (std::size_t i = 1; i < rest.size(); ++i)
        if (rest[i] == '"' && rest[i - 1] != '\\') return std::string(rest.substr(1, i - 1));
    return std::string(rest.substr(1));
}

void handleSet(ReadingContext& reading, std::string_view line, std::size_t word) {
    std::string text = expandLine(reading, line);
    if (reading.stopped) return;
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
    defineVariable(reading, name, setValue(std::string_view(text).substr(valueStart)));
}

// "Can't open include file NAME: REASON!", then where the include stands and, for a relative
// name, the directory it was looked up in: a file that loads in its own directory fails from
// cron in another, and the name alone does not tell why.
void reportUnopenedInclude(ReadingContext& reading, const std::string& name, const std::string& reason) {
    std::string where = "included in config " + reading.fileName + " line " + std::to_string(reading.lineCount);
    if (name.empty() || name[0] != '/')
        where += "; a relative name is looked up in the working directory " +
                 env().currentDirectory().value_or("(unknown)");
    std::fprintf(stderr, "Can't open include file %s: %s! (%s)\n", name.c_str(), reason.c_str(), where.c_str());
    reading.errorSeen = true;
}

void handleInclude(ReaderState& state, std::string_view line, std::size_t word) {
    ReadingContext& reading = state.reading;
    std::string text = expandLine(reading, line);
    if (reading.stopped) return;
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
    if (state.includes.size() >= kMostIncludeDepth) {
        std::fprintf(stderr, "Includes nested more than %zu deep in config %s line %d!\n", kMostIncludeDepth,
                     reading.fileName.c_str(), reading.lineCount);
        reading.errorSeen = true;
        return;
    }
    std::string reason;
    int fd = openConfigFile(name, &reason);
    if (fd < 0) {
        reportUnopenedInclude(reading, name, reason);
        return;
    }
    state.includes.push_back(
        {std::move(state.source), reading.lineCount, std::move(reading.fileName), state.position});
    state.source = LineSource(fd);
    reading.fileName = name;
    reading.lineCount = 0;
    state.position = 0;
    if (state.observer) {
        const IncludeFrame& includer = state.includes.back();
        state.observer->fileIncluded({reading.fileName, includer.name, includer.lineCount,
                                      reading.variables, state.commentChar,
                                      state.conditions.size()});
    }
}

void handleCommentChar(ReaderState& state, std::string_view line, std::size_t pos) {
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

void handleStatementDirective(ReaderState& state, DirectiveWord directive, std::string_view line,
                              std::size_t word) {
    switch (directive) {
    case DirectiveWord::Set: handleSet(state.reading, line, word); break;
    case DirectiveWord::Include: handleInclude(state, line, word); break;
    case DirectiveWord::CommentChar: handleCommentChar(state, line, word + 11); break;
    default: break;
    }
}

DirectiveWord directiveWordAt(std::string_view line, std::size_t pos) {
    // Every directive begins with one of "if", "in", "el", "en", "se" and "co": any other line
    // (most of them, "echoarea" among them) is told by two comparisons.
    if (line.size() - pos < 3) return DirectiveWord::None;  // "if " is the shortest word
    char first = static_cast<char>(line[pos] | 0x20), second = static_cast<char>(line[pos + 1] | 0x20);
    switch (first) {
    case 'i':
        if (second == 'f') {
            if (directiveAt(line, pos, "if ")) return DirectiveWord::If;
            if (directiveAt(line, pos, "ifdef ") || directiveAt(line, pos, "ifndef "))
                return DirectiveWord::Ifdef;
        } else if (second == 'n' && directiveAt(line, pos, "include")) {
            return DirectiveWord::Include;
        }
        return DirectiveWord::None;
    case 'e':
        if (second == 'l') {
            if (directiveAt(line, pos, "elseif ")) return DirectiveWord::Elseif;
            if (directiveAt(line, pos, "elif ")) return DirectiveWord::Elif;
            if (directiveAt(line, pos, "else")) return DirectiveWord::Else;
        } else if (second == 'n' && directiveAt(line, pos, "endif")) {
            return DirectiveWord::Endif;
        }
        return DirectiveWord::None;
    case 's':
        return directiveAt(line, pos, "set ") ? DirectiveWord::Set : DirectiveWord::None;
    case 'c':
        return directiveAt(line, pos, "commentchar") && pos + 11 < line.size() &&
                       isWhite(line[pos + 11])
                   ? DirectiveWord::CommentChar
                   : DirectiveWord::None;
    default:
        return DirectiveWord::None;
    }
}

bool directiveAt(std::string_view line, std::size_t pos, std::string_view word) {
    return line.size() - pos >= word.size() &&
           casePrefixCompare(line.substr(pos), word, word.size()) == 0;
}

std::string_view trimWhite(std::string_view text) {
    while (!text.empty() && isWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && isWhite(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view cutComment(std::string_view line, char mark) {
    if (!line.empty() && line[0] == mark) return line.substr(0, 0);
    // A comment character starts a comment only after a blank or a tab, so values such as
    // "a#b" keep it.
    for (std::size_t i = line.find(mark, 1); i != std::string_view::npos; i = line.find(mark, i + 1)) {
        if (line[i - 1] == ' ' || line[i - 1] == '\t') {
            line = line.substr(0, i);
            break;
        }
    }
    while (!line.empty() && isWhite(line.back())) line.remove_suffix(1);
    return line;
}

