#pragma once
// Writing a JSON document as it is built, through a buffer written out in large pieces: a hub's
// configuration makes tens of megabytes. Texts are the configuration's bytes: each byte from
// 0x80 up is written as the character of the same number (\u0080 to \u00ff), so a reader gets
// the bytes back exactly by taking the characters as Latin-1.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

/// A JSON document written to a stream: values, arrays and objects, commas placed by itself.
class JsonWriter {
public:
    /// Writes to `out` (not closed); `pretty` puts each member and element on a line of its own,
    /// indented by two blanks a level.
    explicit JsonWriter(std::FILE* out, bool pretty = false);
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    /// Opens an object or an array; each is closed by its end call.
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    /// The name of the next member of the open object: ASCII letters and digits only, written
    /// as they are.
    void key(std::string_view name);

    void string(std::string_view text);
    void number(std::int64_t value);
    void boolean(bool value);
    void null();
    /// A value already in JSON form, written as it is.
    void rawValue(std::string_view json);

    /// A member of the open object: a switch, a number, a text, or a text that may be absent
    /// (null).
    template <typename Value>
    void member(std::string_view name, const Value& value) {
        key(name);
        if constexpr (std::is_same_v<Value, bool>) boolean(value);
        else if constexpr (std::is_integral_v<Value>) number(value);
        else if constexpr (std::is_same_v<Value, std::optional<std::string>>) value ? string(*value) : null();
        else string(value);
    }

    /// Writes what is left and a line feed; false when the stream refused anything written.
    bool finish();

private:
    void open(char bracket);
    void close(char bracket);
    /// A comma when a value stood before in the open array or object.
    void separate();
    /// The text between double quotes, escaped.
    void quoted(std::string_view text);
    /// Room for `size` more bytes at pos_ (writing out what the buffer holds when needed).
    void reserve(std::size_t size) {
        if (std::size_t(end_ - pos_) < size) spill(size);
    }
    void put(const char* bytes, std::size_t size) {
        reserve(size);
        std::memcpy(pos_, bytes, size);
        pos_ += size;
    }
    void put(std::string_view text) { put(text.data(), text.size()); }
    void put(char c) {
        reserve(1);
        *pos_++ = c;
    }
    void spill(std::size_t wanted);

    std::FILE* out_;
    bool pretty_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    char* pos_;
    char* end_;
    std::size_t depth_ = 0;   ///< arrays and objects open
    bool needComma_ = false;  ///< a value stands before in the innermost open array or object
    bool afterKey_ = false;   ///< a key was written, its value comes next
};
