#pragma once
// Checking the copies of a nodediff against the lists, and writing the nodediff.

#include <string>
#include <string_view>
#include <vector>

#include "src/ldiff/edit_commands.h"

/// Whether the lines a nodediff copies are the lines it stands for.
enum class CopyCheck { Hold, Differ, ReadFailed };

/// Checks that every line `commands` copy from the old list (open as `oldFd`) equals, byte for
/// byte, the line it stands for in the new list (`newFd`): the hashes the commands were found by
/// can, by a rare chance, be equal for different lines.
CopyCheck checkCopies(int oldFd, int newFd, const std::vector<EditCommand>& commands);

/// How writing a nodediff ended.
enum class WriteOutcome { Written, ReadFailed, WriteFailed };

/// Writes the nodediff to `outFd`: `firstLine`, then each command as a line ending in `lineEnd`,
/// each add command followed by its lines from the new list (open as `newFd`). On WriteFailed,
/// `error` holds the errno of the write.
WriteOutcome writeNodediff(int outFd, int newFd, const std::string& firstLine, std::string_view lineEnd,
                           const std::vector<EditCommand>& commands, int& error);
