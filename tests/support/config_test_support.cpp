
/*
 * Loads configuration text in tests through the reader that openConfigReader and closeConfigReader
 * work on. ConfigFixture::load writes the text as "config" in its temporary directory, resets the
 * reader, runs a loader function with both output streams captured, and resets the reader again.
 * CapturedOutput sends descriptors 1 and 2 to temporary files from construction until stop().
 * loadConfigLinesOnly is the default loader: open, initial values, every statement line, close.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "config/config_reader.h"
#include "config/preprocessor_testing.h"
#include "config/statement_loop.h"
#include "tests/support/config_test_support.h"

namespace testing_support {

namespace {

int redirect(int fd, const std::string& path) {
    int saved = dup(fd);
    int target = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (saved < 0 || target < 0) throw std::runtime_error("cannot capture output");
    dup2(target, fd);
    close(target);
    return saved;
}

void restore(int fd, int& saved) {
    if (saved < 0) return;
    dup2(saved, fd);
    close(saved);
    saved = -1;
}

}  // namespace

CapturedOutput::CapturedOutput() {
    std::fflush(stdout);
    std::fflush(stderr);
    savedOut_ = redirect(1, dir_.file("out"));
    savedErr_ = redirect(2, dir_.file("err"));
}

CapturedOutput::~CapturedOutput() { stop(); }

void CapturedOutput::stop() {
    if (savedOut_ < 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    restore(1, savedOut_);
    restore(2, savedErr_);
    out_ = readFile(dir_.file("out")).value_or("");
    err_ = readFile(dir_.file("err")).value_or("");
}

ConfigLoadResult loadConfigLinesOnly(const std::string& path) {
    // A file that cannot be opened gives a default-constructed result, so no record.
    if (openConfigReader(path) != 0) return {};
    auto config = std::make_unique<ConfigRecord>();
    initConfigRecord(*config);
    int status = readConfigLines(*config);
    // The reader is closed whatever the status, before the record is returned or dropped.
    closeConfigReader();
    if (status != 0) return {nullptr, status};
    return {std::move(config), 0};
}

std::string ConfigFixture::makeDir(const std::string& name) const {
    std::filesystem::create_directories(file(name));
    return file(name);
}

std::string ConfigFixture::makeFile(const std::string& name, const std::string& bytes) const {
    // The bytes are written as given; nothing in them is expanded.
    writeFile(file(name), bytes);
    return file(name);
}

ConfigRun ConfigFixture::load(const std::string& text, ConfigLoader loader) const {
    writeFile(file("config"), text);
    // Resetting before keeps state left by an earlier load out of this one, and resetting after
    // keeps this load's state out of whatever runs next.
    resetConfigReaderForTesting();
    ConfigRun run;
    {
        CapturedOutput output;
        ConfigLoadResult result = loader(file("config"));
        run.config = std::move(result.config);
        if (result.exitStatus != 0) run.exitStatus = result.exitStatus;
        // Capture stops inside the block, so anything printed by the reset that follows stays on
        // the real streams.
        output.stop();
        run.out = output.out();
        run.err = output.err();
    }
    resetConfigReaderForTesting();
    return run;
}

}  // namespace testing_support
