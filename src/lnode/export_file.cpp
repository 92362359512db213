/*
 * Writes an export through an AtomicFile, checking first whether the file already holds the
 * content. A regular file of the same size is read and compared, and an equal one is left
 * untouched. Each failure names its step, the path and errno's text.
 */
#include "src/lnode/export_file.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "helpers/atomic_file.h"
#include "helpers/env.h"
#include "nodelist/list_bytes.h"

ExportWrite writeExport(const std::string& path, const std::string& content) {
    std::optional<FileStatus> st = env().status(path);
    // The size check comes first, so a file of another size is never read.
    if (st && st->kind == FileStatus::Kind::Regular && st->size == content.size())
        if (std::optional<ListBytes> old = readListBytes(path); old && old->text() == content)
            return {ExportWrite::Outcome::Unchanged, ""};
    auto failed = [&path](const char* step) {
        // errno is read when the lambda runs, right after the step that failed.
        return ExportWrite{ExportWrite::Outcome::Failed, std::string("cannot ") + step + " " + path + ": " + std::strerror(errno)};
    };
    AtomicFile file(path, "lnode");
    if (!file.create()) return failed("create");
    if (!env().writeFile(file.fd(), content.data(), content.size())) return failed("write");
    switch (file.commit()) {
        case AtomicFile::Commit::Done: return {ExportWrite::Outcome::Written, ""};
        case AtomicFile::Commit::NotDurable: return failed("sync");
        case AtomicFile::Commit::RenameFailed: return failed("name");
        default: return failed("write");
    }
}
