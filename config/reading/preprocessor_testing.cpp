/*
 * Lets tests look at the reader's positions, current stream and last line ending, and reset the
 * reader entirely.
 */
#include "config/reading/preprocessor_testing.h"

#include "config/reading/line_reader.h"
#include "config/reading/reader_state.h"
#include "config/reading/variables.h"

void resetConfigReaderForTesting() {
    closeConfigReader();
    clearVariables();
    // A fresh ReaderState also restores what closeConfigReader keeps, such as the comment
    // character and the error flag.
    readerState() = ReaderState{};
}

long currentLineStart() { return readerState().lineStart; }

long currentStreamPosition() {
    std::FILE* stream = readerState().stream;
    return stream ? std::ftell(stream) : -1;
}

std::FILE* currentConfigStream() { return readerState().stream; }

const char* configLineEnding() { return readerState().lastLineEndedInCR ? "\r\n" : "\n"; }
