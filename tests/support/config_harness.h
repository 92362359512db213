#pragma once
// The one harness of the configuration tests. Each test gets a fresh directory to write
// configuration files (and the directories and files they name) into, an environment of its own
// (the real file system, but only the variables the test sets), and a configuration reader of its
// own. It runs the reader alone, the dispatcher line by line, the statement loop or the whole
// loader, and captures what they print and the status they give.
//
// Texts handed to it may hold placeholders: "@D" stands for the directory, "@1" to "@9" for the
// prefix of a message about that line of the file "config" ("\"<dir>/config\", line N: ").

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/reading/config_reader.h"
#include "config/record/config_record.h"
#include "helpers/env.h"
#include "tests/support/captured_output.h"
#include "tests/support/env_wrapper.h"
#include "tests/support/test_support.h"

namespace testing_support {

/// The real system, but for the environment variables: only those the test sets.
class VariablesEnv : public EnvWrapper {
public:
    std::map<std::string, std::string> vars;
    std::optional<std::string> variable(const std::string& name) override;
};

/// What reading, dispatching or loading a configuration gave.
struct ConfigRun {
    std::unique_ptr<ConfigRecord> config;  ///< the record; nullptr when the run ends the program
    std::optional<int> exitStatus;         ///< the status the program would end with
    std::string out;                       ///< standard output
    std::string err;                       ///< standard error
    bool error = false;  ///< the reader's errorSeen after the run (the loader's own is not seen)
};

/// What the reader alone gave.
struct ReadRun {
    std::vector<std::string> lines;  ///< the logical lines, in order
    std::vector<std::string> files;  ///< filesRead at the end
    std::string out, err;
    bool error = false;  ///< errorSeen at the end
};

/// One configuration that loads, and the field it must set: `field` shows the field as text.
struct StoredCase {
    const char* kind;
    std::string config;
    std::function<std::string(const ConfigRecord&)> field;
    std::string expected;
};

/// One configuration that is refused, and exactly what it prints before the refusal line.
struct RefusedCase {
    const char* kind;
    std::string config;
    std::string out;
};

/// One statement line that is refused: what it prints before its "error" line (messages
/// separated by line feeds, the prefix naming the line added to each) and its code.
struct FaultyLineCase {
    const char* line;
    const char* messages;
    int code;
};

class ConfigHarness : public ::testing::Test {
protected:
    void TearDown() override;

public:
    /// The directory (no trailing slash).
    const std::string& dir() const { return dir_.path(); }
    /// `dir()/name`.
    std::string file(const std::string& name) const { return dir_.file(name); }
    /// Creates directory `dir()/name` and returns its path.
    std::string makeDir(const std::string& name) const;
    /// Creates file `dir()/name` holding `bytes` (placeholders expanded) and returns its path.
    std::string makeFile(const std::string& name, const std::string& bytes = "") const;
    /// `text` with its placeholders replaced.
    std::string expand(std::string text) const;
    /// The prefix of a message about line `line` of the file "config".
    std::string at(int line) const;

    /// The reader that readLines uses and that dispatchLines and load start afresh.
    ConfigReader& reader() { return *reader_; }
    /// What statements see of that reader (a reader never opened: file "", line 0).
    ReadingContext& reading() { return reader_->reading(); }
    /// Replaces the reader by a new one, as a new load would start.
    ConfigReader& freshReader();

protected:
    /// Opens `dir()/top` with the present reader and reads it to its end; the reader stays open.
    ReadRun readLines(const std::string& top = "config");
    /// Writes `text` as "config" and dispatches each of its lines, read by a fresh reader, into a
    /// fresh record with `links` empty links, without the refusal at the end; a statement that
    /// stops the reading gives status 78.
    ConfigRun dispatchLines(const std::string& text, std::size_t links = 0);
    /// Writes `text` as "config" and runs the statement loop on it with a fresh reader (refusal at
    /// the end included).
    ConfigRun load(const std::string& text);
    /// Runs the whole loader on `path` (located when absent); it reads with a reader of its own.
    ConfigRun loadFile(const std::optional<std::string>& path);

    /// Loads each configuration and expects it accepted silently with its field as expected.
    void expectStored(std::span<const StoredCase> cases);
    /// Loads `config` and expects it refused with exactly `out` on standard output, then the
    /// refusal line and exit status 78.
    void expectRefused(const std::string& config, const std::string& out);
    /// expectRefused for each case.
    void expectRefused(std::span<const RefusedCase> cases);
    /// For each case, loads `before` and then the case's line, and expects it refused with its
    /// messages, then "error <code> in: <line>".
    void expectFaultyLines(const std::string& before, std::span<const FaultyLineCase> cases);

    /// What `action` writes to standard output.
    template <typename Action>
    static std::string printed(Action action) {
        CapturedOutput output;
        action();
        output.stop();
        return output.out();
    }

    /// Makes an empty directory the working directory until the end of the test.
    void enterEmptyDirectory();

    VariablesEnv variables;  ///< the environment variables the code under test sees

private:
    ScopedEnv scopedEnv_{&variables};
    std::unique_ptr<ConfigReader> reader_ = std::make_unique<ConfigReader>();
    TempDir dir_;
    std::optional<TempDir> workDir_;
    std::filesystem::path previousWorkDir_;
};

/// An optional text as itself, "<absent>" when absent.
std::string text(const std::optional<std::string>& value);
/// The words each in brackets: "[a][b]".
std::string bracketed(const std::vector<std::string>& words);
/// Each address as "zone:net/node.point " in turn.
std::string addressList(const std::vector<Address>& addresses);
/// Each subscription as "<link name>:<export><import><mandatory><defLink> " in turn.
std::string subscriptionList(const ConfigRecord& config, const std::vector<Subscription>& downlinks);
/// Each carbon rule on a line of its own: "<type> <text or address> rule=<rule> <copy|move|
/// delete> <area name or -> [ext] [net] [export] [reason=<reason>] [in=<area kind>:<index>]".
std::string carbonList(const ConfigRecord& config);
/// Each route on a line of its own: "<kind> f<flavour> v<via> <target link's name or -> <pattern>"
/// and " text=<target text>" while it is kept.
std::string routeList(const ConfigRecord& config);

}  // namespace testing_support
