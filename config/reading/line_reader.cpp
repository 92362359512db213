/*
 * Reads configuration files one physical line at a time, counting lines and byte positions, and
 * returns only the lines that are not directives and lie where the current condition is true. When
 * an included file ends, the file that included it resumes from its saved stream, line count and
 * position. The end of the top-level file ends reading until the reader is opened again.
 * closeConfigReader empties the state but keeps the variable module.
 */
#include "config/reading/line_reader.h"

#include <cerrno>
#include <cstring>

#include "config/reading/conditional_directives.h"
#include "config/reading/config_files.h"
#include "config/reading/directives.h"
#include "config/reading/reader_state.h"
#include "config/reading/variables.h"
#include "helpers/text.h"

namespace {

/// One physical line of `stream` without its line feed and carriage returns, cut at a zero byte;
/// nullopt at the end of the stream.
std::optional<std::string> readRawLine(std::FILE* stream) {
    ReaderState& state = readerState();
    // This is reset for each line, so it reports only on the line read now; a carriage return
    // anywhere in the line sets it.
    state.lastLineEndedInCR = false;
    std::string line;
    bool stored = false;
    int c;
    while ((c = std::getc(stream)) != EOF && c != '\n') {
        ++state.position;
        if (c == '\r') {
            state.lastLineEndedInCR = true;
            continue;
        }
        line.push_back(static_cast<char>(c));
        stored = true;
    }
    // The line feed is counted though not stored, so position ends where the next line starts.
    if (c == '\n') ++state.position;
    // Only a final piece with no stored byte counts as the end; an empty line ended by a line feed
    // comes back as an empty string.
    if (c == EOF && !stored) return std::nullopt;
    std::size_t zero = line.find('\0');
    if (zero != std::string::npos) line.resize(zero);
    return line;
}

/// Closes the current stream and every stream suspended on the include stack.
void closeStreams() {
    ReaderState& state = readerState();
    if (state.stream) std::fclose(state.stream);
    state.stream = nullptr;
    for (IncludeFrame& frame : state.includes)
        if (frame.stream) std::fclose(frame.stream);
    state.includes.clear();
}

/// Records the end of the current file; false at the end of the top-level file, else resumes
/// the including file and returns true.
bool finishCurrentFile() {
    ReaderState& state = readerState();
    // Files are recorded as they end, so an included file is listed before the file that included
    // it.
    state.filesRead.push_back(state.name);
    if (state.includes.empty()) {
        state.topLevelEnded = true;
        return false;
    }
    std::fclose(state.stream);
    IncludeFrame& frame = state.includes.back();
    state.stream = frame.stream;
    state.lineCount = frame.lineCount;
    state.position = frame.position;
    state.name = std::move(frame.name);
    state.includes.pop_back();
    return true;
}

}  // namespace

int openConfigReader(const std::string& path) {
    ReaderState& state = readerState();
    closeStreams();
    state.conditions.clear();
    state.condition = true;
    state.filesRead.clear();
    state.topLevelEnded = false;
    std::FILE* stream = openConfigFile(path);
    if (!stream) {
        std::fprintf(stderr, "Can't open config file %s: %s!\n", path.c_str(), std::strerror(errno));
        state.errorSeen = true;
        return -1;
    }
    state.stream = stream;
    state.name = path;
    state.lineCount = 0;
    state.lineStart = 0;
    state.position = 0;
    defineVariable("OS", "UNIX");
    defineVariable("[", "[");
    defineVariable("`", "`");
    return 0;
}

std::optional<std::string> nextConfigLine() {
    ReaderState& state = readerState();
    if (!state.stream || state.topLevelEnded) return std::nullopt;
    for (;;) {
        // The position before the read marks where this line began.
        state.lineStart = state.position;
        std::optional<std::string> line = readRawLine(state.stream);
        if (!line) {
            if (!finishCurrentFile()) return std::nullopt;
            continue;
        }
        ++state.lineCount;
        std::size_t word = 0;
        while (word < line->size() && isWhite((*line)[word])) ++word;
        // Conditional directives are handled even where the condition is false, so nesting is
        // still tracked inside skipped branches.
        if (handleConditionalDirective(*line, word)) continue;
        if (!state.condition) continue;
        if (handleStatementDirective(*line, word)) continue;
        return line;
    }
}

void closeConfigReader() {
    ReaderState& state = readerState();
    // The module value is saved before the variables are cleared and defined again afterwards, so
    // it alone survives.
    std::optional<std::string> module = variableValue("module");
    clearVariables();
    closeStreams();
    state.conditions.clear();
    state.condition = true;
    state.name.clear();
    state.lineCount = 0;
    state.lineStart = 0;
    state.position = 0;
    state.filesRead.clear();
    state.lastLineEndedInCR = false;
    state.topLevelEnded = false;
    if (module) defineVariable("module", *module);
}
