#pragma once
// Capturing what code under test writes to standard output and standard error.

#include <string>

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

}  // namespace testing_support
