#pragma once
// The configuration line reader: one object per load that turns the configuration files into
// ordinary logical lines (following includes, conditions, set and commentchar) and owns all that
// reading needs: the open files, the include and condition stacks, the files read, the comment
// character, the error flag and the variables.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/reading/reader_state.h"

/// Reads one configuration: open, then nextLine until nothing is left, then close.
class ConfigReader {
public:
    ConfigReader() = default;
    ~ConfigReader();
    ConfigReader(const ConfigReader&) = delete;
    ConfigReader& operator=(const ConfigReader&) = delete;

    /// Opens the top-level configuration file; 0 on success, -1 (after its message) on failure.
    int open(const std::string& path);

    /// For each of `keywords`, the number of lines of the top-level file whose first word it is
    /// (countStatementLines: estimates, includes and conditions not followed), asked before its
    /// first line is read. A failed read ends the reading as one in nextLine does (all 0 then).
    std::vector<std::size_t> countStatements(std::span<const std::string_view> keywords);

    /// The next ordinary logical line exactly as read, seen where it stands (valid until the next
    /// call or the close), or nullopt at the end of the top-level file. A file that cannot be
    /// read to its end ends the reading: "Can't read config file %s: %s!" (or "include file")
    /// on standard error, errorSeen set, and nullopt from then on.
    std::optional<std::string_view> nextLine();

    /// Releases the files and stacks and forgets the variables; the variable `module`, the
    /// comment character and the error flag survive for a later open of this reader.
    void close();

    /// Tells `observer` (none when nullptr) of every file an `include` opens, from now on.
    void observe(ReadingObserver* observer) { state_.observer = observer; }

    /// What the statements see: the current file and line, the error flag, the variables.
    ReadingContext& reading() { return state_.reading; }
    const ReadingContext& reading() const { return state_.reading; }

    /// The configuration files read to their end, in the order their ends were reached.
    const std::vector<std::string>& filesRead() const { return state_.filesRead; }
    /// The current comment character ('#' at start).
    char commentChar() const { return state_.commentChar; }

    /// The position in the current file at which the current line began.
    long lineStart() const { return state_.lineStart; }
    /// The present position in the current file, after the line read last (-1 when none).
    long streamPosition() const { return state_.source.isOpen() ? state_.position : -1; }
    /// "\r\n" when the line read last ended in a carriage return, else "\n".
    const char* lineEnding() const { return state_.lastLineEndedInCR ? "\r\n" : "\n"; }

private:
    std::optional<std::string_view> readRawLine();
    void closeFiles();
    bool finishCurrentFile();
    void endOnReadError(int error);

    ReaderState state_;
    std::string withoutReturns_;  ///< the line read last, when it held carriage returns
};
