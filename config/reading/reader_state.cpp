/*
 * Holds one process-wide reader state, built on first use, and gives access to parts of it;
 * errorSeen comes back by reference so callers can set it.
 */
#include "config/reading/reader_state.h"

ReaderState& readerState() {
    static ReaderState state;
    return state;
}

bool& errorSeen() { return readerState().errorSeen; }

const std::vector<std::string>& filesRead() { return readerState().filesRead; }

char commentChar() { return readerState().commentChar; }

const std::string& currentConfigName() { return readerState().name; }

int currentConfigLine() { return readerState().lineCount; }
