#pragma once
// Archiver command templates: "$a" archive, "$f" file, "$p" directory.

#include <string>
#include <string_view>

/// `templ` with each placeholder replaced by its value, for running through /bin/sh: each value
/// is quoted for the place where it stands in the template (outside quotes, inside double quotes
/// or inside single quotes), so it reaches the command as the very text it is. Only "$a", "$f"
/// and "$p" are placeholders; a "$" before anything else stays as it is.
std::string fillShellCommandTemplate(std::string_view templ, std::string_view archive,
                                     std::string_view file, std::string_view directory);
