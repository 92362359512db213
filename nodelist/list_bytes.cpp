#include "nodelist/list_bytes.h"

#include <cstdint>
#include <cstdio>
#include <utility>

#include "helpers/env.h"
#include "helpers/file_handle.h"

ListBytes::ListBytes(ListBytes&& other) noexcept
    : mapped_(std::exchange(other.mapped_, nullptr)), size_(std::exchange(other.size_, 0)),
      read_(std::move(other.read_)) {}

ListBytes& ListBytes::operator=(ListBytes&& other) noexcept {
    if (this != &other) {
        if (mapped_) env().unmapFile(mapped_, size_);
        mapped_ = std::exchange(other.mapped_, nullptr);
        size_ = std::exchange(other.size_, 0);
        read_ = std::move(other.read_);
    }
    return *this;
}

ListBytes::~ListBytes() {
    if (mapped_) env().unmapFile(mapped_, size_);
}

std::optional<ListBytes> readListBytes(const std::string& path) {
    FileHandle file(env().openFile(path, OpenMode::Read));
    if (!file.isOpen()) return std::nullopt;
    std::int64_t size = env().seekFile(file.fd(), 0, SEEK_END);
    if (size < 0) return std::nullopt;
    // Mapped, the bytes are neither copied nor put in fresh pages that must first be zeroed.
    if (size > 0)
        if (const char* mapped = env().mapFile(file.fd(), std::size_t(size))) return ListBytes(mapped, std::size_t(size));
    if (env().seekFile(file.fd(), 0, SEEK_SET) != 0) return std::nullopt;
    // One allocation of the file's size (and one more read to see its end); grows only when the
    // file grows while it is read.
    std::string bytes(std::size_t(size) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        long got = env().readFile(file.fd(), bytes.data() + used, bytes.size() - used);
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        used += std::size_t(got);
    }
    bytes.resize(used);
    return ListBytes(std::move(bytes));
}
