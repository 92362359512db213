#pragma once

#include <string>

/// The platform tag written directly behind the program name in version strings.
inline constexpr const char* kPlatformTag = "/lnx";

/// Builds "name/tag major.minor.patch-suffix date" (no date for a release), reporting a minor or
/// patch level that breaks the branch's numbering rule on standard error.
std::string GenVersionStr(const char* program, unsigned major, unsigned minor, unsigned patchlevel,
                          unsigned branch, const char* date);
