#include "src/meshconfig/json_writer.h"

#include <charconv>

namespace {

// Written out when the buffer holds this much: large writes, little memory.
constexpr std::size_t kSpillSize = 1 << 20;

constexpr char kHex[] = "0123456789abcdef";

// True for a byte that stands in a JSON string as itself.
constexpr bool plainByte(unsigned char c) { return c >= 0x20 && c < 0x80 && c != '"' && c != '\\'; }

}  // namespace

JsonWriter::JsonWriter(std::FILE* out, bool pretty) : out_(out), pretty_(pretty) {
    buffer_.reserve(kSpillSize + 4096);
}

void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (needComma_) buffer_ += ',';
    needComma_ = true;
    if (pretty_ && depth_ > 0) {
        buffer_ += '\n';
        buffer_.append(2 * depth_, ' ');
    }
}

void JsonWriter::open(char bracket) {
    separate();
    buffer_ += bracket;
    ++depth_;
    needComma_ = false;
}

void JsonWriter::close(char bracket) {
    --depth_;
    if (pretty_ && needComma_) {
        buffer_ += '\n';
        buffer_.append(2 * depth_, ' ');
    }
    buffer_ += bracket;
    needComma_ = true;
    if (buffer_.size() >= kSpillSize) spill();
}

void JsonWriter::key(std::string_view name) {
    separate();
    quoted(name);
    buffer_ += pretty_ ? ": " : ":";
    afterKey_ = true;
}

void JsonWriter::string(std::string_view text) {
    separate();
    quoted(text);
}

void JsonWriter::quoted(std::string_view text) {
    buffer_ += '"';
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (plainByte(c)) continue;
        buffer_.append(text, start, i - start);
        start = i + 1;
        if (c == '"' || c == '\\') {
            buffer_ += '\\';
            buffer_ += static_cast<char>(c);
        } else {
            const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
            buffer_.append(escape, sizeof escape);
        }
    }
    buffer_.append(text, start, text.size() - start);
    buffer_ += '"';
}

void JsonWriter::number(std::int64_t value) {
    separate();
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    (void)error;
    buffer_.append(digits, end);
}

void JsonWriter::boolean(bool value) {
    separate();
    buffer_ += value ? "true" : "false";
}

void JsonWriter::null() {
    separate();
    buffer_ += "null";
}

void JsonWriter::spill() {
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
    buffer_.clear();
}

bool JsonWriter::finish() {
    buffer_ += '\n';
    spill();
    return std::fflush(out_) == 0 && !std::ferror(out_);
}
