#pragma once
// Ownership of an open file descriptor.

#include "helpers/env.h"

/// Owns a file descriptor opened through env() and closes it when the owner goes away.
class FileHandle {
public:
    explicit FileHandle(int fd = -1) : fd_(fd) {}
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) adopt(other.release());
        return *this;
    }

    /// The descriptor, -1 when none is open.
    int fd() const { return fd_; }
    /// True while a descriptor is held.
    bool isOpen() const { return fd_ >= 0; }
    /// Closes the descriptor held (if any) and takes over `fd`.
    void adopt(int fd) {
        close();
        fd_ = fd;
    }
    /// Gives the descriptor up without closing it; -1 when none was held.
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    /// Closes the descriptor (if any); false when closing reported an error.
    bool close() {
        if (fd_ < 0) return true;
        int fd = fd_;
        fd_ = -1;
        return env().closeFile(fd);
    }

private:
    int fd_;
};
