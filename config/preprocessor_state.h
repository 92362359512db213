#pragma once
// The process-wide state of the configuration reader, shared by the reader's source files.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "helpers/text.h"

/// A file suspended by an `include`, resumed at its end.
struct IncludeFrame {
    std::FILE* stream = nullptr;
    int lineCount = 0;
    std::string name;
};

/// One open `if`, `ifdef` or `ifndef`.
struct ConditionFrame {
    bool active = false;       ///< the branch now being read is selected
    bool elseSeen = false;     ///< an `else` has been met
    bool branchTaken = false;  ///< one branch of this conditional has been selected already
};

/// Everything the reader knows between `openConfigReader` and `closeConfigReader`.
struct ReaderState {
    std::FILE* stream = nullptr;
    std::string name;
    int lineCount = 0;
    long lineStart = 0;
    std::vector<IncludeFrame> includes;
    std::vector<ConditionFrame> conditions;
    bool condition = true;  ///< every frame on the condition stack is active
    std::vector<std::string> filesRead;
    bool lastLineEndedInCR = false;
    bool topLevelEnded = false;  ///< the end of the top-level file has been reached
    char commentChar = '#';
    bool errorSeen = false;
};

/// The one reader state of the process.
ReaderState& readerState();

/// True when `line` holds `word` at `pos`, compared without regard to case.
bool directiveAt(const std::string& line, std::size_t pos, std::string_view word);

/// `text` without white space at either end.
std::string_view trimWhite(std::string_view text);

/// Processes the conditional directive in `line` (its word starting at `word`); false when the
/// line is no conditional directive.
bool handleConditionalDirective(const std::string& line, std::size_t word);

/// Processes a `set`, `include` or `commentchar` directive in `line`; false when it is none.
bool handleStatementDirective(const std::string& line, std::size_t word);

/// Forgets every variable.
void clearVariables();

/// Opens configuration file `name` for reading in untranslated mode; nullptr with errno set when
/// it cannot be opened or is a directory.
std::FILE* openConfigFile(const std::string& name);
