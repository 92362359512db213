#pragma once

#include <vector>

#include "config/record/archiver_defs.h"

/// Outcome of matching an open file against the unpack definitions.
struct UnpackMatch {
    const UnpackDef* def = nullptr;  ///< the first definition that matches, or nullptr
    bool seekFailed = false;         ///< positioning failed; the search ended without a match
    int seekErrno = 0;               ///< errno of the failed positioning
};

/// Matches the open file descriptor `fd` against `unpacks` in order (bytes past the end read as
/// 0xFF, all bytes of a signature read, first match wins, a failed seek ends the search).
UnpackMatch matchUnpackDef(int fd, const std::vector<UnpackDef>& unpacks);
