#pragma once
// File and directory helpers shared by the configuration library and the updater.

#include <string>

#include "helpers/env.h"

/// True (non-zero) when the two names denote one file: both can be stat'ed and have the same
/// device and inode, or else the names are equal byte for byte.
int sameFile(const std::string& a, const std::string& b);

/// 1 when `name` denotes an existing regular file, else 0.
int fileExists(const std::string& name);

/// 1 when `name` denotes an existing directory, else 0.
int dirExists(const std::string& name);

/// Creates every missing directory along `path`; 0 when all exist afterwards, 1 on failure.
int mkdirTree(const std::string& path);

/// What a file system object of `kind` is, for a message: "a symbolic link", "a FIFO", ...
const char* kindName(FileStatus::Kind kind);

/// Why an object of `kind` is refused where a regular file is wanted: "a FIFO, not a regular file".
std::string notRegularFile(FileStatus::Kind kind);

/// Why a file of status `st` is not the running user's ("owned by user N, not by user M"), or ""
/// when it is.
std::string ownerProblem(const FileStatus& st);
