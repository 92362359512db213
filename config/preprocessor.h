#pragma once
// The configuration line reader and preprocessor: one process-wide reader state that turns the
// configuration files into ordinary logical lines (includes, conditions, set, commentchar).

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

/// Opens the top-level configuration file; 0 on success, -1 (after its message) on failure.
int openConfigReader(const std::string& path);

/// The next ordinary logical line exactly as read, or nullopt at the end of the top-level file.
std::optional<std::string> nextConfigLine();

/// Releases the reader state; the variable `module` and the comment character survive.
void closeConfigReader();

/// Defines variable `name` (an empty value only removes it).
void defineVariable(const std::string& name, const std::string& value);

/// The value of variable `name` (table without regard to case, then the environment exactly).
std::optional<std::string> variableValue(const std::string& name);

/// `line` with every [name] reference replaced.
std::string substituteVariables(std::string line);

/// The truth of an `if`/`elseif` expression: [not] left (==|!=|=~|!~) right.
bool evaluateCondition(std::string text);

/// Writes "\"file\", line N: " and the formatted message and a line feed to standard output.
void reportLineError(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Applies the comment rule with the current comment character to `line` in place.
std::string& cutComment(std::string& line);

/// 0 when the two names denote one file (one device and inode, else byte-equal names), else 1.
int sameConfigFile(const std::string& a, const std::string& b);

/// "\r\n" when the line read last ended in a carriage return, else "\n".
const char* configLineEnding();

/// The name of the configuration file being read, as it was given.
const std::string& currentConfigName();
/// The number of physical lines read from the current file.
int currentConfigLine();
/// The stream position at which the current line began.
long currentLineStart();
/// The present position of the current stream.
long currentStreamPosition();
/// The current stream (nullptr when none).
std::FILE* currentConfigStream();

/// Set by every reported error of the reader and the statement handlers; never cleared by reading.
bool& errorSeen();
/// The configuration files read to their end, in the order their ends were reached.
const std::vector<std::string>& filesRead();
/// The current comment character ('#' at start).
char commentChar();
