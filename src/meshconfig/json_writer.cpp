/*
 * Builds JSON text in a 1 MiB buffer that grows only for a single larger write, writing it to the
 * stream when full and at finish. Commas and pretty indentation come from depth_, needComma_ and
 * afterKey_. Each key must be followed by one value, and each begin by its end.
 */
#include "src/meshconfig/json_writer.h"

#include <array>
#include <charconv>

namespace {

// Written out when the buffer is full: large writes, little memory.
constexpr std::size_t kBufferSize = 1 << 20;

constexpr char kHex[] = "0123456789abcdef";

// For each byte, whether it stands in a JSON string as itself.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    // Only bytes 0x20 to 0x7f stand as themselves, except '"' and '\'; control bytes and bytes
    // from 0x80 up are escaped.
    for (int c = 0x20; c < 0x80; ++c) plain[std::size_t(c)] = c != '"' && c != '\\';
    return plain;
}();

}  // namespace

JsonWriter::JsonWriter(std::FILE* out, bool pretty)
    : out_(out), pretty_(pretty), capacity_(kBufferSize), buffer_(new char[kBufferSize]),
      pos_(buffer_.get()), end_(buffer_.get() + kBufferSize) {}

void JsonWriter::spill(std::size_t wanted) {
    std::fwrite(buffer_.get(), 1, std::size_t(pos_ - buffer_.get()), out_);
    // A single write larger than the buffer replaces it with one of that size; the old contents
    // were already written above.
    if (wanted > capacity_) {
        capacity_ = wanted;
        buffer_.reset(new char[capacity_]);
        end_ = buffer_.get() + capacity_;
    }
    pos_ = buffer_.get();
}

void JsonWriter::separate() {
    // A value after a key goes on the key's line, with no comma.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (needComma_) put(',');
    needComma_ = true;
    if (pretty_ && depth_ > 0) {
        reserve(1 + 2 * depth_);
        *pos_++ = '\n';
        pos_ = std::fill_n(pos_, 2 * depth_, ' ');
    }
}

void JsonWriter::open(char bracket) {
    separate();
    put(bracket);
    ++depth_;
    needComma_ = false;
}

void JsonWriter::close(char bracket) {
    --depth_;
    // Only a container that holds a value gets its closing bracket on a new line; an empty one
    // stays [] or {}.
    if (pretty_ && needComma_) {
        reserve(1 + 2 * depth_);
        *pos_++ = '\n';
        pos_ = std::fill_n(pos_, 2 * depth_, ' ');
    }
    put(bracket);
    needComma_ = true;
}

void JsonWriter::key(std::string_view name) {
    separate();
    // Four more bytes: the two quotes, the colon and the blank of pretty output.
    reserve(name.size() + 4);
    *pos_++ = '"';
    std::memcpy(pos_, name.data(), name.size());
    pos_ += name.size();
    *pos_++ = '"';
    *pos_++ = ':';
    if (pretty_) *pos_++ = ' ';
    afterKey_ = true;
}

void JsonWriter::string(std::string_view text) {
    separate();
    quoted(text);
}

void JsonWriter::quoted(std::string_view text) {
    put('"');
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (kPlain[c]) continue;
        put(text.data() + start, i - start);
        start = i + 1;
        if (c == '"' || c == '\\') {
            const char escape[] = {'\\', static_cast<char>(c)};
            put(escape, sizeof escape);
        } else {
            const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            put(escape, sizeof escape);
        }
    }
    put(text.data() + start, text.size() - start);
    put('"');
}

void JsonWriter::number(std::int64_t value) {
    separate();
    // 24 bytes hold the longest int64, which is 20 characters with its sign.
    reserve(24);
    pos_ = std::to_chars(pos_, end_, value).ptr;
}

void JsonWriter::boolean(bool value) {
    separate();
    if (value) put("true", 4);
    else put("false", 5);
}

void JsonWriter::null() {
    separate();
    put("null", 4);
}

void JsonWriter::rawValue(std::string_view json) {
    separate();
    put(json);
}

bool JsonWriter::finish() {
    put('\n');
    std::fwrite(buffer_.get(), 1, std::size_t(pos_ - buffer_.get()), out_);
    pos_ = buffer_.get();
    return std::fflush(out_) == 0 && !std::ferror(out_);
}
