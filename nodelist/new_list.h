#pragma once
// Writing the list that a nodediff makes of an old list, and verifying it.

#include <cstdint>
#include <optional>
#include <string>

/// The open files of one nodediff application, each with the name its messages give it.
struct NodediffFiles {
    const std::string& listName;
    int list;  ///< the old list, open for reading at its start
    const std::string& diffName;
    int diff;  ///< the nodediff, open for reading at its start
    const std::string& newName;
    int newList;  ///< where the new list goes: empty, open for reading and writing
};

/// Runs the nodediff's commands over the old list into `files.newList` (the end mark appended)
/// and verifies the result: its header is readable, a CRC it states matches, and its day number
/// is `newDay`. nullopt when the new list is good (written out, not yet synced); otherwise the
/// reason, each line ending in LF, and the new list's content is to be discarded. Nothing is
/// named, installed or removed: the caller chooses where the new list goes and what becomes of it.
std::optional<std::string> writeNewList(const NodediffFiles& files, std::uint16_t newDay);

/// The message for a new list that could not be written ("Cannot write NAME: REASON.\n").
std::string cannotWrite(const std::string& newName, int error);
