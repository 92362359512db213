#pragma once
// Archiver command templates: "$a" archive, "$f" file, "$p" directory.

#include <string>
#include <string_view>

/// Empties `out` and fills it with `templ`, each placeholder replaced by its raw value.
void fillCommandTemplate(std::string& out, std::string_view templ, std::string_view archive,
                         std::string_view file, std::string_view directory);

/// The same expansion for running through /bin/sh: each value is quoted for the place where it
/// stands in the template (outside quotes, inside double quotes or inside single quotes), so it
/// reaches the command as the very text it is.
std::string fillShellCommandTemplate(std::string_view templ, std::string_view archive,
                                     std::string_view file, std::string_view directory);
