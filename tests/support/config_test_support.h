#pragma once
// Loading configuration text in tests: the text is written to a file in a temporary directory,
// loaded in this process, and what the loader printed and how it ended are captured.

#include <memory>
#include <optional>
#include <string>

#include "config/config_loading.h"
#include "config/config_record.h"
#include "tests/support/test_support.h"

namespace testing_support {

/// Captures what is written to standard output and standard error (the file descriptors, so
/// printf and fprintf alike) from construction until `stop()` or destruction.
class CapturedOutput {
public:
    CapturedOutput();
    ~CapturedOutput();
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;
    /// Restores both streams (once) and fills out() and err().
    void stop();
    const std::string& out() const { return out_; }
    const std::string& err() const { return err_; }

private:
    TempDir dir_;
    int savedOut_ = -1, savedErr_ = -1;
    std::string out_, err_;
};

/// Loads the configuration file `path` into a record, or gives the status the program would end
/// with; neither when the file cannot be opened.
using ConfigLoader = ConfigLoadResult (*)(const std::string& path);

/// The statement loop alone: open the reader, initial values, every line, refusal on errors.
ConfigLoadResult loadConfigLinesOnly(const std::string& path);

/// What loading a configuration gave.
struct ConfigRun {
    std::unique_ptr<ConfigRecord> config;  ///< the record; nullptr when loading ended or failed
    std::optional<int> exitStatus;         ///< the status the loader ended the program with
    std::string out;                       ///< standard output
    std::string err;                       ///< standard error
};

/// A temporary directory to write configuration files (and the directories they name) into.
class ConfigFixture {
public:
    /// The directory (no trailing slash).
    const std::string& dir() const { return dir_.path(); }
    /// `dir()/name`.
    std::string file(const std::string& name) const { return dir_.file(name); }
    /// Creates directory `dir()/name` and returns its path.
    std::string makeDir(const std::string& name) const;
    /// Creates file `dir()/name` with `bytes` and returns its path.
    std::string makeFile(const std::string& name, const std::string& bytes = "") const;
    /// Writes `text` as `dir()/config` and loads it with the reader state reset first.
    ConfigRun load(const std::string& text, ConfigLoader loader = loadConfigLinesOnly) const;

private:
    TempDir dir_;
};

}  // namespace testing_support
