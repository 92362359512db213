#pragma once
// The process-wide state of the configuration reader: the current file, the include and
// condition stacks, the files read, the comment character and the error flag.

#include <cstdio>
#include <string>
#include <vector>

/// A file suspended by an `include`, resumed at its end.
struct IncludeFrame {
    std::FILE* stream = nullptr;
    int lineCount = 0;
    std::string name;
    long position = 0;  ///< the stream's position, as ReaderState::position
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
    long position = 0;  ///< bytes read from the current stream: its position, without a system call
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

/// Set by every reported error of the reader and the statement handlers; never cleared by reading.
bool& errorSeen();
/// The configuration files read to their end, in the order their ends were reached.
const std::vector<std::string>& filesRead();
/// The current comment character ('#' at start).
char commentChar();
/// The name of the configuration file being read, as it was given.
const std::string& currentConfigName();
/// The number of physical lines read from the current file.
int currentConfigLine();
