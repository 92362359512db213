#pragma once
// Applying one nodediff to one nodelist beside it, as the differ does.

#include <string>

/// One nodediff to apply to one list, and what to delete after success.
struct NodediffRequest {
    std::string listName;     ///< the old list, NAME.DDD (may carry a directory)
    std::string diffName;     ///< the nodediff, NAME.DDD
    bool deleteList = false;  ///< delete the old list after success
    bool deleteDiff = false;  ///< delete the nodediff after success
};

/// How an application ended.
struct NodediffResult {
    bool ok = false;       ///< the new list is in place and every requested deletion succeeded
    std::string messages;  ///< what went wrong, line by line (each ending in LF); empty on success
};

/// Checks the names, writes the new list (the list's name with the nodediff's day number) under
/// a temporary name in the list's directory, verifies it, gives it its name, and deletes what
/// `request` asks for. On failure the old list and the nodediff are untouched and nothing is left
/// of the new list (a file already under its name survives).
NodediffResult applyNodediff(const NodediffRequest& request);
