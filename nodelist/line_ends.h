#pragma once
// Finding the end of the Nth line in a block of bytes.

/// Moves past up to `remaining` LF bytes in [p, stop) and lowers `remaining` by the number passed;
/// returns the position just after the last LF passed, or `stop` when fewer than `remaining` were
/// there. Uses the widest compare this processor offers.
const char* skipLineEnds(const char* p, const char* stop, int& remaining);

/// The same with one memchr per line, for any processor; the reference for the wide method.
const char* skipLineEndsPortable(const char* p, const char* stop, int& remaining);
