#include "config/reading/config_reader.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdio.h>

#include "config/reading/conditional_directives.h"
#include "config/reading/config_files.h"
#include "config/reading/directives.h"
#include "helpers/text.h"

ConfigReader::~ConfigReader() {
    closeStreams();
    std::free(lineBuffer_);
}

/// One physical line of the current stream without its line feed and carriage returns, cut at a
/// zero byte; nullopt at the end of the stream.
std::optional<std::string> ConfigReader::readRawLine() {
    state_.lastLineEndedInCR = false;
    // The whole physical line at once from the stream's buffer, line feed included.
    ssize_t length = ::getline(&lineBuffer_, &lineBufferSize_, state_.stream);
    if (length <= 0) return std::nullopt;
    std::size_t size = static_cast<std::size_t>(length);
    state_.position += static_cast<long>(size);
    if (lineBuffer_[size - 1] == '\n') --size;
    std::string line;
    if (std::memchr(lineBuffer_, '\r', size) == nullptr) {
        line.assign(lineBuffer_, size);
    } else {
        // Carriage returns are dropped wherever they stand; a line of nothing else at the end of
        // the stream is no line.
        state_.lastLineEndedInCR = true;
        line.reserve(size);
        for (std::size_t i = 0; i < size; ++i)
            if (lineBuffer_[i] != '\r') line.push_back(lineBuffer_[i]);
        if (line.empty() && size == static_cast<std::size_t>(length)) return std::nullopt;
    }
    std::size_t zero = line.find('\0');
    if (zero != std::string::npos) line.resize(zero);
    return line;
}

/// Closes the current stream and every stream suspended on the include stack.
void ConfigReader::closeStreams() {
    if (state_.stream) std::fclose(state_.stream);
    state_.stream = nullptr;
    for (IncludeFrame& frame : state_.includes)
        if (frame.stream) std::fclose(frame.stream);
    state_.includes.clear();
}

/// Records the end of the current file; false at the end of the top-level file, else resumes
/// the including file and returns true.
bool ConfigReader::finishCurrentFile() {
    ReadingContext& reading = state_.reading;
    state_.filesRead.push_back(reading.fileName);
    if (state_.includes.empty()) {
        state_.topLevelEnded = true;
        return false;
    }
    std::fclose(state_.stream);
    IncludeFrame& frame = state_.includes.back();
    state_.stream = frame.stream;
    reading.lineCount = frame.lineCount;
    state_.position = frame.position;
    reading.fileName = std::move(frame.name);
    state_.includes.pop_back();
    return true;
}

int ConfigReader::open(const std::string& path) {
    ReadingContext& reading = state_.reading;
    closeStreams();
    state_.conditions.clear();
    state_.condition = true;
    state_.filesRead.clear();
    state_.topLevelEnded = false;
    std::FILE* stream = openConfigFile(path);
    if (!stream) {
        std::fprintf(stderr, "Can't open config file %s: %s!\n", path.c_str(),
                     std::strerror(errno));
        reading.errorSeen = true;
        return -1;
    }
    state_.stream = stream;
    reading.fileName = path;
    reading.lineCount = 0;
    state_.lineStart = 0;
    state_.position = 0;
    reading.variables.define("OS", "UNIX");
    reading.variables.define("[", "[");
    reading.variables.define("`", "`");
    return 0;
}

std::optional<std::string> ConfigReader::nextLine() {
    if (!state_.stream || state_.topLevelEnded) return std::nullopt;
    for (;;) {
        state_.lineStart = state_.position;
        std::optional<std::string> line = readRawLine();
        if (!line) {
            if (!finishCurrentFile()) return std::nullopt;
            continue;
        }
        ++state_.reading.lineCount;
        std::size_t word = 0;
        while (word < line->size() && isWhite((*line)[word])) ++word;
        if (handleConditionalDirective(state_, *line, word)) continue;
        if (!state_.condition) continue;
        if (handleStatementDirective(state_, *line, word)) continue;
        return line;
    }
}

void ConfigReader::close() {
    ReadingContext& reading = state_.reading;
    std::optional<std::string> module = reading.variables.value("module");
    reading.variables.clear();
    closeStreams();
    state_.conditions.clear();
    state_.condition = true;
    reading.fileName.clear();
    reading.lineCount = 0;
    state_.lineStart = 0;
    state_.position = 0;
    state_.filesRead.clear();
    state_.lastLineEndedInCR = false;
    state_.topLevelEnded = false;
    if (module) reading.variables.define("module", *module);
}
