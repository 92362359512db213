/*
 * Redirects descriptors 1 and 2 into files of a private temporary directory while a CapturedOutput
 * lives, keeping duplicates of the originals. The constructor flushes the C streams first so
 * earlier buffered text stays out; stop() flushes again, restores both descriptors and reads the
 * files into out() and err(); a later call returns at once.
 */
#include "tests/support/captured_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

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

}  // namespace testing_support
