#pragma once
// Messages about the configuration line being read.

/// Writes "\"file\", line N: ", the formatted message and a line feed to standard output, for
/// the current file and line. Leaves errorSeen to the caller.
void reportLineError(const char* format, ...) __attribute__((format(printf, 1, 2)));
