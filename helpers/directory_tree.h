#pragma once
// Walking a directory tree that someone else wrote (what an unpacker left): of any depth, any
// number of entries and any mode bits, without following a link, without one descriptor per
// level and without building a path, so neither the descriptor limit nor PATH_MAX can stop it.

#include <cstdint>
#include <functional>
#include <string>

#include "helpers/env.h"

/// What a walk does with an entry.
enum class TreeStep { Pass, Descend };

/// Receives the entries of a walk: `visit` for each entry (`depth` 1 for the entries of the
/// walk's root; a directory is descended into only when it answers Descend), `leave` after the
/// entries of a directory that was descended into (or could not be), with the directory's parent
/// open again and `depth` the directory's own.
struct TreeVisitor {
    std::function<TreeStep(int dirFd, const std::string& name, const FileStatus& st, int depth)> visit;
    std::function<void(int dirFd, const std::string& name, int depth)> leave;
};

/// Walks the tree below the directory open as `rootFd`, holding at most two descriptors besides
/// it; false when a directory could not be opened or listed, or was moved while the walk was in
/// it (the walk then ends there, having visited what it could).
bool walkTree(int rootFd, const TreeVisitor& visitor);

/// What emptying a tree did.
struct TreeRemoval {
    std::uint64_t removed = 0;  ///< entries removed
    std::uint64_t failed = 0;   ///< entries that could not be removed (or reached)
    std::string firstFailure;   ///< the first of them, as "'PATH': reason"
};

/// The depth down to which removeTreeContents names each entry it removed (a work directory, what
/// an archive held, one folder of it); deeper entries are counted with their ancestor there.
inline constexpr int kNamedDepth = 3;

/// Removes everything below the directory open as `rootFd` (shown as `shown`, ending in '/'):
/// files, links and directories of any depth and mode (a directory is made readable, writable
/// and searchable by its owner first). `removed` is told of each entry removed down to
/// kNamedDepth, with its shown path and the number of entries that were below it.
TreeRemoval removeTreeContents(int rootFd, const std::string& shown,
                               const std::function<void(const std::string& path, std::uint64_t below)>& removed = {});

/// The bytes of the regular files below the directory open as `rootFd` (links not followed).
std::uint64_t bytesInTree(int rootFd);
