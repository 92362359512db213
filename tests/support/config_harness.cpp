/*
 * Runs configuration code for tests and records what it did. Each run writes its text as the file
 * "config" in the test's directory, captures both output streams around the reader, the
 * dispatcher, the statement loop or the whole loader, and copies the printed text, the status and
 * the reader's error flag into a ConfigRun or ReadRun. dispatchLines and load replace the reader
 * before reading, readLines keeps the present one and leaves it open, and loadFile runs the loader
 * with its own reader, so it sets no error flag. The expect helpers compare runs with texts whose
 * @ placeholders go through expand, and the list functions render record fields as comparable
 * text.
 */
#include "tests/support/config_harness.h"

#include <algorithm>

#include "config/dispatch/dispatch.h"
#include "config/dispatch/statement_loop.h"
#include "config/dispatch/statement_loop.h"
#include "config/loading.h"
#include "config/statements/statement_scope.h"

namespace testing_support {

namespace {

// Stops capturing and records in `run` what was printed and the error flag of `reading`.
template <typename Run>
void finish(CapturedOutput& output, Run& run, const ReadingContext& reading) {
    // Stopping first restores the streams and fills out() and err(), which stay empty until then.
    output.stop();
    run.out = output.out();
    run.err = output.err();
    run.error = reading.errorSeen;
}

}  // namespace

// Answers only from vars and never asks the wrapped system, so a name the test did not set is
// absent even when the process environment has it.
std::optional<std::string> VariablesEnv::variable(const std::string& name) {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
}

void ConfigHarness::TearDown() {
    // Only a test that called enterEmptyDirectory has workDir_, so only then is the working
    // directory put back.
    if (workDir_) std::filesystem::current_path(previousWorkDir_);
}

ConfigReader& ConfigHarness::freshReader() {
    // Destroying the old reader invalidates any reference taken earlier from reader() or
    // reading().
    reader_ = std::make_unique<ConfigReader>();
    return *reader_;
}

std::string ConfigHarness::makeDir(const std::string& name) const {
    // create_directories also makes missing parents and does not fail when the directory already
    // exists.
    std::filesystem::create_directories(file(name));
    return file(name);
}

std::string ConfigHarness::makeFile(const std::string& name, const std::string& bytes) const {
    // The bytes are expanded first, so a file may name the test directory as "@D" or hold a
    // message prefix.
    writeFile(file(name), expand(bytes));
    return file(name);
}

std::string ConfigHarness::at(int line) const {
    return "\"" + file("config") + "\", line " + std::to_string(line) + ": ";
}

std::string ConfigHarness::expand(std::string text) const {
    // Only "@D" and "@1" to "@9" are replaced; any other '@', including one at the very end, is
    // kept and stepped over. Only one digit is read, so "@12" becomes at(1) followed by "2", and
    // "a@@D" keeps the first '@' and replaces "@D".
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
        std::string by;
        if (at + 1 < text.size() && text[at + 1] == 'D') by = dir();
        else if (at + 1 < text.size() && text[at + 1] >= '1' && text[at + 1] <= '9')
            by = this->at(text[at + 1] - '0');
        else {
            ++at;
            continue;
        }
        text.replace(at, 2, by);
        // Resuming after the inserted text keeps a '@' inside the directory path or a prefix from
        // being taken as a placeholder.
        at += by.size();
    }
    return text;
}

ReadRun ConfigHarness::readLines(const std::string& top) {
    ReadRun run;
    CapturedOutput output;
    // Lines are collected only when open returns 0; otherwise the run holds just the output and
    // the error flag. The reader is not closed here.
    if (reader().open(file(top)) == 0)
        while (std::optional<std::string_view> line = reader().nextLine()) run.lines.emplace_back(*line);
    finish(output, run, reading());
    run.files = reader().filesRead();
    return run;
}

ConfigRun ConfigHarness::dispatchLines(const std::string& text, std::size_t links) {
    ConfigReader& reader = freshReader();
    makeFile("config", text);
    ConfigRun run;
    // Unlike load, the record does not go through initConfigRecord; it only gets `links`
    // default-constructed link entries.
    run.config = std::make_unique<ConfigRecord>();
    run.config->links.resize(links);
    // One StatementMemory is passed to every line, so whatever the dispatcher keeps in it carries
    // from one line to the next.
    StatementMemory memory;
    CapturedOutput output;
    if (reader.open(file("config")) == 0) {
        while (std::optional<std::string_view> line = reader.nextLine()) {
            // The first line returning kStatementStopsReading ends the loop with
            // kConfigErrorStatus; every other result goes on to the next line.
            if (dispatchConfigLine(reader.reading(), *line, *run.config, memory) ==
                kStatementStopsReading) {
                run.exitStatus = kConfigErrorStatus;
                break;
            }
        }
    }
    finish(output, run, reader.reading());
    // close runs after capture has stopped, so anything it prints is not in the run.
    reader.close();
    return run;
}

ConfigRun ConfigHarness::load(const std::string& text) {
    ConfigReader& reader = freshReader();
    makeFile("config", text);
    ConfigRun run;
    CapturedOutput output;
    if (reader.open(file("config")) == 0) {
        run.config = std::make_unique<ConfigRecord>();
        initConfigRecord(*run.config);
        // A nonzero status drops the record, so a refused configuration gives a null config with
        // that status; a file that cannot be opened gives a null config and no status.
        if (int status = readConfigLines(reader, *run.config)) {
            run.exitStatus = status;
            run.config.reset();
        }
    }
    finish(output, run, reader.reading());
    reader.close();
    return run;
}

ConfigRun ConfigHarness::loadFile(const std::optional<std::string>& path) {
    ConfigRun run;
    CapturedOutput output;
    // Capture spans the whole loader, including finding the file when path is empty; run.error
    // stays false because the loader's reader is not reachable here.
    ConfigLoadResult result = loadConfigWithStatus(path);
    output.stop();
    run.out = output.out();
    run.err = output.err();
    run.config = std::move(result.config);
    // A zero status leaves exitStatus unset, as in the other runs.
    if (result.exitStatus != 0) run.exitStatus = result.exitStatus;
    return run;
}

void ConfigHarness::expectStored(std::span<const StoredCase> cases) {
    for (const StoredCase& test : cases) {
        // Each text gets a final line feed. ASSERT_NE returns from this function at the first
        // refused case, so later cases are not run; only the expected text is expanded, the
        // field's text is not.
        ConfigRun run = load(test.config + "\n");
        ASSERT_NE(run.config, nullptr) << test.kind << ": " << test.config << "\n" << run.out;
        EXPECT_EQ(run.out, "") << test.config;
        EXPECT_EQ(test.field(*run.config), expand(test.expected)) << test.kind << ": " << test.config;
    }
}

void ConfigHarness::expectRefused(const std::string& config, const std::string& out) {
    ConfigRun run = load(config);
    // The refusal line is added after the expanded messages, so cases list only their own
    // messages.
    EXPECT_EQ(run.out, expand(out) + "Please correct above error(s) first!\n") << config;
    EXPECT_EQ(run.exitStatus, 78) << config;
    EXPECT_EQ(run.config, nullptr);
}

void ConfigHarness::expectRefused(std::span<const RefusedCase> cases) {
    for (const RefusedCase& test : cases) {
        SCOPED_TRACE(test.kind);
        expectRefused(test.config + "\n", test.out);
    }
}

void ConfigHarness::expectFaultyLines(const std::string& before,
                                      std::span<const FaultyLineCase> cases) {
    // The case's line number is one more than the line feeds in before, e.g. before "a\nb\n" gives
    // 3; before must end with a line feed for the case to start a line of its own.
    const int line = static_cast<int>(std::count(before.begin(), before.end(), '\n')) + 1;
    for (const FaultyLineCase& test : cases) {
        SCOPED_TRACE(test.line);
        std::string out;
        std::string messages = test.messages;
        // The loop runs while start <= size, so empty messages still give one prefix line with
        // nothing after it, and a trailing line feed adds an empty message. Example: "x\ny" gives
        // at(line)+"x\n" then at(line)+"y\n".
        for (std::size_t start = 0; start <= messages.size();) {
            std::size_t end = std::min(messages.find('\n', start), messages.size());
            out += at(line) + messages.substr(start, end - start) + "\n";
            start = end + 1;
        }
        out += at(line) + "error " + std::to_string(test.code) + " in: " + test.line + "\n";
        expectRefused(before + test.line + "\n", out);
    }
}

void ConfigHarness::enterEmptyDirectory() {
    workDir_.emplace();
    // TearDown returns to the directory saved here.
    previousWorkDir_ = std::filesystem::current_path();
    std::filesystem::current_path(workDir_->path());
}

std::string text(const std::optional<std::string>& value) { return value.value_or("<absent>"); }

std::string bracketed(const std::vector<std::string>& words) {
    std::string all;
    for (const std::string& word : words) all += "[" + word + "]";
    return all;
}

std::string addressList(const std::vector<Address>& addresses) {
    std::string all;
    for (const Address& a : addresses)
        all += std::to_string(a.zone) + ":" + std::to_string(a.net) + "/" + std::to_string(a.node) +
               "." + std::to_string(a.point) + " ";
    return all;
}

std::string subscriptionList(const ConfigRecord& config, const std::vector<Subscription>& downlinks) {
    std::string all;
    for (const Subscription& s : downlinks)
        all += *config.links[s.link].name + ":" + std::to_string(s.export_) + std::to_string(s.import) +
               std::to_string(s.mandatory) + std::to_string(s.defLink) + " ";
    return all;
}

std::string carbonList(const ConfigRecord& config) {
    // r.action indexes actions and r.areaKind indexes kinds, so they must stay within 0 to 2 and 0
    // to 4.
    static const char* const actions[] = {"copy", "move", "delete"};
    static const char* const kinds[] = {"none", "echo", "local", "netmail", "bad"};
    std::string all;
    for (const CarbonRule& r : config.carbons) {
        all += std::to_string(r.conditionType) + " ";
        // Address conditions print through addressText; every other type prints its text, or
        // "<absent>".
        all += r.conditionType == kCarbonAddr ? addressText(r.conditionAddress) : text(r.conditionText);
        all += " rule=" + std::to_string(r.rule) + " " + actions[r.action] + " " + r.areaName.value_or("-");
        if (r.extSpawn) all += " ext";
        if (r.netMail) all += " net";
        if (r.export_) all += " export";
        if (r.reason) all += " reason=" + *r.reason;
        if (r.area) all += " in=" + std::string(kinds[int(r.areaKind)]) + ":" + std::to_string(*r.area);
        all += "\n";
    }
    return all;
}

std::string routeList(const ConfigRecord& config) {
    std::string all;
    for (const RouteRecord& r : config.routes) {
        all += std::to_string(r.routeKind) + " f" + std::to_string(r.flavour) + " v" +
               std::to_string(r.routeVia) + " " +
               (r.target ? text(config.links[*r.target].name) : std::string("-")) + " " +
               text(r.pattern);
        if (r.targetText) all += " text=" + *r.targetText;
        all += "\n";
    }
    return all;
}

}  // namespace testing_support
