#pragma once
// The commands of a nodediff.

#include <string_view>

/// One nodediff command as read from a command line of at most 63 bytes.
struct DiffCommand {
    enum class Kind { Add, Copy, Delete, End, Illegal };
    Kind kind = Kind::Illegal;
    int count = 0;  ///< number of lines for Add, Copy and Delete
};

/// Interprets one command line: A, C or D with a count above 0, or the end of the commands when
/// its first byte is NUL or 0x1A; anything else is illegal. The count is read as atoi reads it.
DiffCommand parseDiffCommand(std::string_view line);

/// The count after a command letter, read as the C library's atoi reads it: leading white space,
/// an optional sign, digits up to the first other byte; 0 when the value does not fit an int.
int commandCount(std::string_view digits);
