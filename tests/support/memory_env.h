#pragma once
// An Env that keeps files in memory, so a fuzzer (or a test) can run file-handling code thousands
// of times a second without touching the disk; anything else (processes, links, locks) is
// refused. It answers every operation itself: nothing reaches the real system. FaultEnv beside it
// fails chosen operations on the real disk.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "helpers/env.h"

/// Files in memory under their full names; the descriptors, unnamed files and streams of them.
class MemoryEnv : public Env {
public:
    /// Puts a file of `bytes` under `path`.
    void put(const std::string& path, const std::string& bytes);
    /// Makes `path` (without a trailing '/') an existing, empty directory.
    void addDirectory(const std::string& path) { directories_.push_back(path); }
    /// The bytes of `path`, or nullptr when there is no such file.
    const std::string* get(const std::string& path) const;
    /// The names of all files, sorted.
    std::vector<std::string> names() const;
    /// Descriptors still open (a leak of the code under test).
    std::size_t openDescriptors() const { return open_.size(); }

    LKIT_ENV_OPERATIONS(LKIT_ENV_OVERRIDE)

private:
    struct Open {
        std::shared_ptr<std::string> data;
        std::size_t position = 0;
        bool append = false;
    };
    Open* find(int fd);

    std::map<std::string, std::shared_ptr<std::string>> files_;
    std::vector<std::string> directories_;
    std::map<int, Open> open_;
    std::map<std::string, std::string> variables_;  // set by the code under test
    int nextFd_ = 1000;
};
