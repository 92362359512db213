#include "src/lpatch/new_list_file.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

NewListFile::NewListFile(std::string finalName) : finalName_(std::move(finalName)) {}

NewListFile::~NewListFile() {
    if (committed_ || temporaryPath_.empty()) return;
    file_.close();
    env().removeFile(temporaryPath_);
}

bool NewListFile::create() {
    // A hidden name whose last extension is never three characters long: the updater must never
    // take a half-written file for a nodelist instance or an update file.
    std::size_t slash = finalName_.rfind('/');
    std::string directory = slash == std::string::npos ? "" : finalName_.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? finalName_ : finalName_.substr(slash + 1);
    std::string stem = directory + "." + base + ".lpatch-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = stem + std::to_string(attempt);
        int fd = env().openFile(path, OpenMode::CreateExclusive, 0666);
        if (fd >= 0) {
            temporaryPath_ = path;
            file_.adopt(fd);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

NewListFile::Commit NewListFile::commit() {
    if (!env().syncFile(file_.fd()) || !file_.close()) return Commit::WriteFailed;
    if (!env().renameFile(temporaryPath_, finalName_)) return Commit::RenameFailed;
    committed_ = true;
    return Commit::Done;
}
