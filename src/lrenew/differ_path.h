#pragma once
// Where the updater finds the differ it runs for every nodediff.

#include <string>

/// The differ for invocation name `argv0` (may be null): the directory part of `argv0` followed by
/// "lpatch" when an executable is there (for a bare name, "lpatch" when PATH holds one); else the
/// "lpatch" beside the running program's resolved path, so that a symbolic link to the updater
/// works; else "lpatch", left to the PATH search.
std::string locateDiffer(const char* argv0);
