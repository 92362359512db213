#pragma once
// Test support for the configuration reader.

/// Returns the reader to its state at program start: closed, no variables, comment character
/// '#', error flag clear.
void resetConfigReaderForTesting();
