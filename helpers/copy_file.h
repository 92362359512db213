#pragma once
// Copying a file without ever leaving a partial file under the destination's name.

#include <functional>
#include <string>

#include "helpers/env.h"

/// Copies the regular file `source` (not through a symbolic link) to `destination` with the
/// source's times and the mode of a new file (0666 less the umask), never leaving a partial file under the destination's name; without `overwrite` an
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

/// Copies the regular file open as `in` (read from its current position to its end; `source`
/// names it in nothing but the trace) to `destination` with `st`'s times and mode `mode` less the
/// umask, as copyFileChecked does.
CopyResult copyOpenFile(int in, const FileStatus& st, const std::string& destination, bool overwrite,
                        unsigned mode, const CopyCheck& check, const std::function<void()>& whileNamed = {});

/// As copy_file, but the complete copy must pass `check` (when given) before it is renamed into
/// place, so what is checked is exactly what is installed; `whileNamed` runs as soon as the copy
/// has its name (see AtomicFile::commit).
CopyResult copyFileChecked(const std::string& source, const std::string& destination,
                           bool overwrite, const CopyCheck& check,
                           const std::function<void()>& whileNamed = {});
