/*
 * Holds the one process-wide ReaderState, built on first use inside readerState(), and the small
 * accessors through which the rest of the reader reads its fields. directiveAt and trimWhite are
 * text helpers shared by the directive handlers. resetConfigReaderForTesting closes the reader and
 * drops the variables, then replaces the whole state with a default one.
 */
#include "config/preprocessor_state.h"

#include "config/preprocessor.h"
#include "config/preprocessor_testing.h"
#include "helpers/text.h"

ReaderState& readerState() {
    static ReaderState state;
    return state;
}

bool directiveAt(const std::string& line, std::size_t pos, std::string_view word) {
    // The length test runs first, so the comparison never reaches past the line; pos must be at
    // most line.size(), since the difference is unsigned.
    return line.size() - pos >= word.size() &&
           casePrefixCompare(std::string_view(line).substr(pos), word, word.size()) == 0;
}

std::string_view trimWhite(std::string_view text) {
    while (!text.empty() && isWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && isWhite(text.back())) text.remove_suffix(1);
    return text;
}

bool& errorSeen() { return readerState().errorSeen; }

const std::vector<std::string>& filesRead() { return readerState().filesRead; }

char commentChar() { return readerState().commentChar; }

const std::string& currentConfigName() { return readerState().name; }

int currentConfigLine() { return readerState().lineCount; }

long currentLineStart() { return readerState().lineStart; }

long currentStreamPosition() {
    std::FILE* stream = readerState().stream;
    // -1 when no file is open, the same value ftell gives on failure.
    return stream ? std::ftell(stream) : -1;
}

std::FILE* currentConfigStream() { return readerState().stream; }

const char* configLineEnding() { return readerState().lastLineEndedInCR ? "\r\n" : "\n"; }

void resetConfigReaderForTesting() {
    closeConfigReader();
    clearVariables();
    // Runs after closeConfigReader, which keeps the comment character and `module`; this
    // assignment wipes those and the error flag as well.
    readerState() = ReaderState{};
}
