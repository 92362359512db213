#pragma once
// A nodelist read for diffing: its lines as hashes.

#include <cstdint>
#include <string>
#include <vector>

#include "src/ldiff/line_hash.h"

/// What ldiff needs of one list. The list ends at its first end-of-file mark (0x1A) or at the end
/// of the file; nothing after the mark is part of it.
struct ListIndex {
    std::string firstLine;               ///< the first line, its LF included when it has one
    std::vector<std::uint64_t> hashes;   ///< the hash of each line that ends with an LF
    bool openLastLine = false;           ///< bytes without an LF stand behind the last line
    bool readFailed = false;             ///< reading the file failed
};

/// Reads the list open as `fd` from its start, hashing each line with `hash` and `seed`.
ListIndex indexList(int fd, LineHash hash, std::uint64_t seed);
