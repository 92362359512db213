#pragma once
// What the statements of one load see of its configuration reader: the file and line being read
// (where messages about a line point), the load's error flag and its variables.

#include <cstddef>
#include <string>
#include <string_view>

#include "config/reading/variables.h"

/// The part of one reader that statement handlers work with; the reader keeps it current.
struct ReadingContext {
    std::string fileName;    ///< the file being read, as it was named
    int lineCount = 0;       ///< physical lines read from it so far
    bool errorSeen = false;  ///< an error was reported; reading never clears it
    Variables variables;     ///< the `set` variables of this load
    std::size_t expandedBytes = 0;  ///< the bytes references have put into this load's lines
    /// The variables spent their budget (kVariableBudgetBytes): the line at hand is the last,
    /// nothing more is expanded, and the reader ends.
    bool stopped = false;
};

/// `line` with its variables replaced (see Variables::substitute); a line that grows past
/// kMostLineBytes is reported at the file and line of `reading`, sets its errorSeen, and is cut.
/// When the references of the load have put more than kVariableBudgetBytes into its lines, the
/// budget's message, errorSeen and `stopped`; `line` comes back as it stands from then on.
std::string expandLine(ReadingContext& reading, std::string_view line);

/// Defines variable `name` as `value` for the load (a `set`); past the budget of the bytes the
/// variables hold (kVariableBudgetBytes), the budget's message, errorSeen and `stopped`.
void defineVariable(ReadingContext& reading, const std::string& name, const std::string& value);

/// Writes "\"file\", line N: ", the formatted message and a line feed to standard output, for
/// the file and line `reading` is at. Leaves errorSeen to the caller.
void reportLineError(const ReadingContext& reading, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
