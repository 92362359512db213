#pragma once
// An Env that keeps files in memory, so a fuzzer (or a test) can run file-handling code thousands
// of times a second without touching the disk; anything else (processes, directories) is refused.
// FaultEnv beside it fails chosen operations on the real disk.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "helpers/env.h"

/// Files in memory under their full names; the descriptors, unnamed files and streams of them.
class MemoryEnv : public PosixEnv {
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

    int openFile(const std::string& path, OpenMode how, unsigned mode) override;
    long readFile(int fd, void* buffer, std::size_t count) override;
    long readFileAt(int fd, void* buffer, std::size_t count, std::int64_t offset) override;
    bool writeFile(int fd, const void* buffer, std::size_t count) override;
    std::int64_t seekFile(int fd, std::int64_t offset, int whence) override;
    bool syncFile(int fd) override;
    bool closeFile(int fd) override;
    /// Maps nothing: the files are read from memory through readFile.
    const char* mapFile(int, std::size_t) override { return nullptr; }
    int openUnnamedFile(const std::string& directory, unsigned mode) override;
    bool linkUnnamedFile(int fd, const std::string& path) override;
    bool syncDirectory(const std::string& path) override;
    std::FILE* openStream(const std::string& path, const char* mode) override;
    std::optional<FileStatus> status(const std::string& path) override;
    std::optional<FileStatus> linkStatus(const std::string& path) override;
    bool removeFile(const std::string& path) override;
    bool renameFile(const std::string& from, const std::string& to) override;
    bool renameNoReplace(const std::string& from, const std::string& to) override;
    bool setFileTimes(int fd, const struct timespec& access, const struct timespec& modify) override;
    bool makeDirectory(const std::string& path, unsigned mode) override;
    bool removeDirectory(const std::string& path) override;
    std::optional<std::vector<std::string>> listDirectory(const std::string& path) override;
    int openDirectoryAt(int dirFd, const std::string& name) override;
    std::optional<std::string> variable(const std::string& name) override;
    int runShellCommand(const std::string& command, const ChildOutput& output,
                        const ChildLimits& limits = {}, ChildEnd* end = nullptr) override;
    int runProgram(const std::vector<std::string>& argv, const ChildOutput& output,
                   const ChildLimits& limits = {}, ChildEnd* end = nullptr) override;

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
    int nextFd_ = 1000;
};
