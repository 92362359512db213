#pragma once
// The bytes of a whole list held for reading its entries: the file mapped into memory where the
// platform can, read into memory where it cannot.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

/// The bytes of one list file, mapped or read; moves, never copies.
class ListBytes {
public:
    /// Bytes read into memory.
    explicit ListBytes(std::string read) : read_(std::move(read)) {}
    /// `size` bytes at `mapped`, a mapping made by Env::mapFile that this object ends.
    ListBytes(const char* mapped, std::size_t size) : mapped_(mapped), size_(size) {}
    ListBytes(ListBytes&& other) noexcept;
    ListBytes& operator=(ListBytes&& other) noexcept;
    ListBytes(const ListBytes&) = delete;
    ListBytes& operator=(const ListBytes&) = delete;
    ~ListBytes();

    /// The bytes.
    std::string_view text() const { return mapped_ ? std::string_view(mapped_, size_) : std::string_view(read_); }

private:
    const char* mapped_ = nullptr;
    std::size_t size_ = 0;
    std::string read_;
};

/// The bytes of the list at `path`; nullopt when it cannot be read.
std::optional<ListBytes> readListBytes(const std::string& path);
