#include "src/lnode/list_stream.h"

#include <cerrno>
#include <cstring>

bool ListStream::open(const std::string& path) {
    std::optional<FileStatus> st = env().status(path);
    if (st && st->kind == FileStatus::Kind::Directory) {
        errno = EISDIR;
        return false;
    }
    file_.adopt(env().openFile(path, OpenMode::Read));
    return file_.isOpen();
}

bool ListStream::next(std::string_view& piece) {
    // The line begun at the end of the last piece moves to the start.
    std::memmove(buffer_.data(), buffer_.data() + given_, used_ - given_);
    used_ -= given_;
    given_ = 0;
    while (!atEnd_) {
        if (used_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);  // a line longer than the buffer
        long got = env().readFile(file_.fd(), buffer_.data() + used_, buffer_.size() - used_);
        if (got < 0) {
            failed_ = atEnd_ = true;
            return false;
        }
        if (got == 0) {
            atEnd_ = true;
            break;
        }
        used_ += std::size_t(got);
        // The whole lines read so far make the piece.
        std::size_t end = used_;
        while (end > 0 && buffer_[end - 1] != '\n') --end;
        if (end > 0) {
            given_ = end;
            piece = std::string_view(buffer_.data(), end);
            return true;
        }
    }
    if (used_ == 0) return false;
    given_ = used_;  // the last line, without its line end
    piece = std::string_view(buffer_.data(), used_);
    return true;
}
