#pragma once
// The state of one configuration reader: the current file, the include and condition stacks, the
// files read, the comment character, and what the statements see (name, line, error flag,
// variables). The directives of the reading stage work on it; ConfigReader owns it.

#include <string>
#include <vector>

#include "config/reading/line_source.h"
#include "config/reading/reading_context.h"
#include "config/reading/reading_observer.h"

/// A file suspended by an `include`, resumed at its end.
struct IncludeFrame {
    LineSource source;  ///< the suspended file, its unread lines included
    int lineCount = 0;
    std::string name;
    long position = 0;  ///< its position, as ReaderState::position
};

/// One open `if`, `ifdef` or `ifndef`.
struct ConditionFrame {
    bool active = false;       ///< the branch now being read is selected
    bool elseSeen = false;     ///< an `else` has been met
    bool branchTaken = false;  ///< one branch of this conditional has been selected already
};

/// Everything one reader knows; the current file's name and line count are in `reading`.
struct ReaderState {
    ReadingContext reading;
    LineSource source;  ///< the current file
    long lineStart = 0;
    long position = 0;  ///< bytes of the current file taken as lines: where the next line starts
    std::vector<IncludeFrame> includes;
    std::vector<ConditionFrame> conditions;
    bool condition = true;      ///< every frame on the condition stack is active
    std::size_t inactive = 0;   ///< frames on the condition stack that are not active
    std::vector<std::string> filesRead;
    bool lastLineEndedInCR = false;
    bool topLevelEnded = false;  ///< the end of the top-level file has been reached
    char commentChar = '#';
    ReadingObserver* observer = nullptr;  ///< told of every included file, when set
};
