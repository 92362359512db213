/*
 * Turns a configuration into ordinary lines over a stack of line sources. open starts the
 * top-level file, and nextLine reads physical lines. It hands conditional directives to the
 * condition stack even inside false branches, applies set, include and commentchar only while the
 * condition holds, and returns every other selected line. An include pushes the current source,
 * line count, name and position onto includes, and finishCurrentFile pops them back at the
 * included file's end. A read error or a stopped variable expansion ends the whole reading. close
 * resets everything except the variable `module`, the comment character and the error flag.
 */
#include "config/reading/config_reader.h"

#include <cerrno>
#include <cstring>

#include "config/reading/conditional_directives.h"
#include "config/reading/config_files.h"
#include "config/reading/directives.h"
#include "config/reading/statement_count.h"
#include "helpers/text.h"

ConfigReader::~ConfigReader() { closeFiles(); }

/// One physical line of the current file without its line feed and carriage returns, cut at a
/// zero byte; nullopt at the end of the file.
std::optional<std::string_view> ConfigReader::readRawLine() {
    // Cleared on every call, so lineEnding describes only the line just read.
    state_.lastLineEndedInCR = false;
    std::size_t consumed = 0;
    std::optional<std::string_view> raw = state_.source.next(consumed);
    if (!raw) return std::nullopt;
    // The position grows by the bytes the source consumed, not by the length of the view returned.
    state_.position += static_cast<long>(consumed);
    std::string_view line = *raw;
    if (state_.source.plain()) return line;
    if (std::memchr(line.data(), '\r', line.size()) != nullptr) {
        // Carriage returns are dropped wherever they stand; a line of nothing else at the end of
        // the file is no line.
        state_.lastLineEndedInCR = true;
        withoutReturns_.clear();
        for (char c : line)
            if (c != '\r') withoutReturns_.push_back(c);
        // A consumed count equal to the raw length means no line feed was taken, which happens
        // only for the file's last line.
        if (withoutReturns_.empty() && consumed == line.size()) return std::nullopt;
        // The view now points into withoutReturns_, so it stays valid only until the next
        // readRawLine.
        line = withoutReturns_;
    }
    // Everything from the first zero byte on is dropped: "ab\0cd" yields "ab".
    if (const void* zero = std::memchr(line.data(), '\0', line.size()))
        line = line.substr(0, static_cast<std::size_t>(static_cast<const char*>(zero) - line.data()));
    return line;
}

/// Closes the current file and every file suspended on the include stack.
void ConfigReader::closeFiles() {
    state_.source = LineSource();
    state_.includes.clear();
}

/// Ends the reading after a read of the current file failed with `error`: the lines read so far
/// are no whole configuration.
void ConfigReader::endOnReadError(int error) {
    ReadingContext& reading = state_.reading;
    std::fprintf(stderr, state_.includes.empty() ? "Can't read config file %s: %s!\n"
                                                 : "Can't read include file %s: %s!\n",
                 reading.fileName.c_str(), std::strerror(error));
    reading.errorSeen = true;
    // With topLevelEnded set, nextLine and countStatements return at once from now on.
    state_.topLevelEnded = true;
    closeFiles();
}

/// Records the end of the current file; false at the end of the top-level file, else resumes
/// the including file and returns true.
bool ConfigReader::finishCurrentFile() {
    ReadingContext& reading = state_.reading;
    // Recorded before the top-level test, so the top-level file is the last name in filesRead.
    state_.filesRead.push_back(reading.fileName);
    if (state_.includes.empty()) {
        state_.topLevelEnded = true;
        return false;
    }
    IncludeFrame& frame = state_.includes.back();
    // The observer is told before the frame is popped, while it still holds the including file's
    // name and line.
    if (state_.observer)
        state_.observer->includedFileEnded({reading.fileName, frame.name, frame.lineCount,
                                            reading.variables, state_.commentChar,
                                            state_.conditions.size()});
    state_.source = std::move(frame.source);
    // Restoring the saved count makes the next line of the including file number on from its
    // include line.
    reading.lineCount = frame.lineCount;
    state_.position = frame.position;
    reading.fileName = std::move(frame.name);
    state_.includes.pop_back();
    return true;
}

int ConfigReader::open(const std::string& path) {
    ReadingContext& reading = state_.reading;
    closeFiles();
    // Conditions and counters are reset, but the variables, comment character and errorSeen are
    // not, so they carry over from before open.
    state_.conditions.clear();
    state_.condition = true;
    state_.inactive = 0;
    state_.filesRead.clear();
    state_.topLevelEnded = false;
    reading.expandedBytes = 0;
    reading.stopped = false;
    std::string reason;
    int fd = openConfigFile(path, &reason);
    if (fd < 0) {
        std::fprintf(stderr, "Can't open config file %s: %s!\n", path.c_str(), reason.c_str());
        reading.errorSeen = true;
        return -1;
    }
    state_.source = LineSource(fd);
    reading.fileName = path;
    reading.lineCount = 0;
    state_.lineStart = 0;
    state_.position = 0;
    // Defined after any variables kept from earlier, so these values replace same-named ones.
    reading.variables.define("OS", "UNIX");
    reading.variables.define("[", "[");
    reading.variables.define("`", "`");
    return 0;
}

std::vector<std::size_t> ConfigReader::countStatements(std::span<const std::string_view> keywords) {
    if (!state_.source.isOpen() || state_.topLevelEnded)
        return std::vector<std::size_t>(keywords.size(), 0);
    // Counts from the current source's descriptor, which is the top-level file only while no
    // include has been entered.
    StatementCounts counted = countStatementLines(state_.source.descriptor(), keywords);
    if (counted.readError == 0) return counted.counts;
    endOnReadError(counted.readError);
    return std::vector<std::size_t>(keywords.size(), 0);
}

std::optional<std::string_view> ConfigReader::nextLine() {
    if (!state_.source.isOpen() || state_.topLevelEnded) return std::nullopt;
    for (;;) {
        // Checked at the top of the loop, so a stop raised by a directive on the previous line
        // ends the reading before another line is read.
        if (state_.reading.stopped) {
            // The variables spent their budget: what follows would be read without them.
            state_.topLevelEnded = true;
            closeFiles();
            return std::nullopt;
        }
        // Taken before the read, so lineStart marks where the line about to be returned began.
        state_.lineStart = state_.position;
        std::optional<std::string_view> line = readRawLine();
        if (!line) {
            // A nullopt with a read error is a failure, not the end of the file.
            if (int error = state_.source.readError()) {
                endOnReadError(error);
                return std::nullopt;
            }
            if (!finishCurrentFile()) return std::nullopt;
            continue;
        }
        // Counted before any directive runs, so their messages name this line.
        ++state_.reading.lineCount;
        // A cut line is reported, yet still processed like any other.
        if (state_.source.cut()) {
            std::fprintf(stderr, "Line longer than %zu bytes in config %s line %d!\n", LineSource::mostBytes,
                         state_.reading.fileName.c_str(), state_.reading.lineCount);
            state_.reading.errorSeen = true;
        }
        std::size_t word = 0;
        while (word < line->size() && isWhite((*line)[word])) ++word;
        DirectiveWord directive = directiveWordAt(*line, word);
        // Conditionals come before the condition test, so else, elseif and endif still work inside
        // a false branch.
        if (isConditionalDirective(directive)) {
            handleConditionalDirective(state_, directive, *line, word);
            continue;
        }
        // In an unselected branch, set, include and commentchar are skipped along with ordinary
        // lines.
        if (!state_.condition) continue;
        if (directive != DirectiveWord::None) {
            handleStatementDirective(state_, directive, *line, word);
            continue;
        }
        return line;
    }
}

void ConfigReader::close() {
    ReadingContext& reading = state_.reading;
    // Saved before the variables are cleared and defined again at the end, so `module` alone
    // survives.
    std::optional<std::string> module = reading.variables.value("module");
    reading.variables.clear();
    closeFiles();
    state_.conditions.clear();
    state_.condition = true;
    state_.inactive = 0;
    reading.fileName.clear();
    reading.lineCount = 0;
    state_.lineStart = 0;
    state_.position = 0;
    state_.filesRead.clear();
    state_.lastLineEndedInCR = false;
    state_.topLevelEnded = false;
    if (module) reading.variables.define("module", *module);
}
