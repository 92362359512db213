#pragma once
// Runs configuration statements through the reader and the dispatcher into a fresh record and
// captures what they wrote, without the loader's final checks (which would end the program).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "config/config_dispatch.h"
#include "config/config_reader.h"
#include "config/config_record.h"
#include "config/preprocessor_testing.h"
#include "config/reader_state.h"
#include "config/statement_scope.h"
#include "tests/support/test_support.h"

/// The record the statements built and what was reported.
struct StatementRun {
    std::unique_ptr<ConfigRecord> config;
    std::string out;
    bool error = false;
    bool stopped = false;  ///< a statement ended the reading
};

class StatementTest : public testing::Test {
protected:
    void SetUp() override { resetConfigReaderForTesting(); }
    void TearDown() override { resetConfigReaderForTesting(); }

    /// Dispatches every line of `text` (written to the file "cfg" in a fresh directory).
    /// `links` empty links are defined first.
    StatementRun run(const std::string& text, std::size_t links = 0) {
        resetConfigReaderForTesting();
        testing_support::writeFile(dir.file("cfg"), text);
        StatementRun r;
        r.config = std::make_unique<ConfigRecord>();
        r.config->links.resize(links);
        testing::internal::CaptureStdout();
        StatementMemory memory;
        if (openConfigReader(dir.file("cfg")) == 0)
            while (std::optional<std::string> line = nextConfigLine())
                if (dispatchConfigLine(*line, *r.config, memory) == kStatementStopsReading)
                    r.stopped = true;
        r.out = testing::internal::GetCapturedStdout();
        r.error = errorSeen();
        closeConfigReader();
        return r;
    }

public:
    /// The prefix of a message about line `n` of the file "cfg".
    std::string at(int n) const { return "\"" + dir.file("cfg") + "\", line " + std::to_string(n) + ": "; }

protected:
    testing_support::TempDir dir;
};
