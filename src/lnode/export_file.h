#pragma once
// Writing an export: atomically, and only when its content changed, so that whatever reads it
// (a mailer's configuration, a message editor) never sees half a file, and a file that stays the
// same keeps its time.

#include <string>

/// How writing an export ended.
struct ExportWrite {
    enum class Outcome { Written, Unchanged, Failed } outcome;
    std::string problem;  ///< for Failed: why, with the system's reason
};

/// Writes `content` to `path` unless the file there holds exactly it.
ExportWrite writeExport(const std::string& path, const std::string& content);
