#pragma once
// A configuration reader fixture: files written into a fresh directory, every logical line read,
// and what the reader wrote to standard output and standard error captured.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/comments.h"
#include "config/conditions.h"
#include "config/config_file_identity.h"
#include "config/config_reader.h"
#include "config/line_errors.h"
#include "config/variables.h"
#include "config/preprocessor_testing.h"
#include "config/reader_state.h"
#include "tests/support/test_support.h"

/// What one run of the reader over a configuration produced.
struct ReadResult {
    std::vector<std::string> lines;
    std::string out;
    std::string err;
    bool error = false;
    std::vector<std::string> files;
};

/// Resets the process-wide reader around each test and reads configurations from a TempDir.
class ConfigReaderTest : public testing::Test {
protected:
    void SetUp() override { resetConfigReaderForTesting(); }
    void TearDown() override { resetConfigReaderForTesting(); }

    /// `text` with every "{dir}" replaced by the directory's path.
    std::string expand(std::string text) const {
        for (std::size_t pos; (pos = text.find("{dir}")) != std::string::npos;)
            text.replace(pos, 5, dir.path());
        return text;
    }
    void write(const std::string& name, const std::string& content) {
        testing_support::writeFile(dir.file(name), expand(content));
    }
    /// Opens `top` and reads it to its end; the reader stays open.
    ReadResult readAll(const std::string& top = "main.cfg") {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        ReadResult r;
        if (openConfigReader(dir.file(top)) == 0)
            while (std::optional<std::string> line = nextConfigLine()) r.lines.push_back(*line);
        r.files = filesRead();
        r.out = testing::internal::GetCapturedStdout();
        r.err = testing::internal::GetCapturedStderr();
        r.error = errorSeen();
        return r;
    }

    testing_support::TempDir dir;
};
