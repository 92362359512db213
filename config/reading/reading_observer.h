#pragma once
// What a configuration reader tells an observer about the files that `include` directives open:
// a program that shows a configuration learns where an included file's lines begin and end, and
// how the reader stood there. A reader without an observer does nothing more.

#include <cstddef>
#include <string>

#include "config/reading/variables.h"

/// How a reader stands where an included file begins or ends.
struct IncludedFileState {
    const std::string& name;          ///< the included file, as the `include` named it
    const std::string& includerName;  ///< the file whose `include` line named it
    int includeLine;                  ///< that line's number
    const Variables& variables;       ///< the variables defined at that point
    char commentChar;                 ///< the comment character at that point
    std::size_t openConditions;       ///< the conditionals (if, ifdef, ifndef) open at that point
};

/// Receives a reader's include events.
class ReadingObserver {
public:
    virtual ~ReadingObserver() = default;
    /// An `include` opened a file; its lines are read next.
    virtual void fileIncluded(const IncludedFileState& state) = 0;
    /// The end of an included file: the reader goes back to the file that included it.
    virtual void includedFileEnded(const IncludedFileState& state) = 0;
};
