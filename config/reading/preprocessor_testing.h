#pragma once
// What tests of the configuration reader look at and reset; the programs do not use these.

#include <cstdio>

/// Returns the reader to its state at program start: closed, no variables, comment character
/// '#', error flag clear.
void resetConfigReaderForTesting();

/// The stream position at which the current line began.
long currentLineStart();
/// The present position of the current stream (-1 when none).
long currentStreamPosition();
/// The current stream (nullptr when none).
std::FILE* currentConfigStream();
/// "\r\n" when the line read last ended in a carriage return, else "\n".
const char* configLineEnding();
