#pragma once
// File and directory helpers shared by the configuration library and the updater.

#include <functional>
#include <string>

/// True (non-zero) when the two names denote one file: both can be stat'ed and have the same
/// device and inode, or else the names are equal byte for byte.
int sameFile(const std::string& a, const std::string& b);

/// Copies `source` to `destination` with the source's times and the mode of a new file (0666 less
/// the umask), never leaving a partial file under the destination's name; without `overwrite` an
/// existing destination makes it fail. Returns 0 on success (also when both name one file), -1
/// with errno of the failing step.
int copy_file(const std::string& source, const std::string& destination, bool overwrite);

/// Judges a finished copy before it takes the destination's name: the copy's open descriptor
/// (readable, at an unspecified position); true lets it replace the destination.
using CopyCheck = std::function<bool(int fd)>;

/// How copyFileChecked ended.
enum class CopyResult {
    Copied,   ///< the destination holds the copy
    Failed,   ///< a step failed (errno tells which); the destination is untouched
    Refused,  ///< the check refused the copy; the destination is untouched
};

/// As copy_file, but the complete copy must pass `check` (when given) before it is renamed into
/// place, so what is checked is exactly what is installed.
CopyResult copyFileChecked(const std::string& source, const std::string& destination,
                           bool overwrite, const CopyCheck& check);

/// 1 when `name` denotes an existing regular file, else 0.
int fileExists(const std::string& name);

/// 1 when `name` denotes an existing directory, else 0.
int dirExists(const std::string& name);

/// Creates every missing directory along `path`; 0 when all exist afterwards, 1 on failure.
int mkdirTree(const std::string& path);
