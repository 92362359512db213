#include "config/reading/statement_count.h"

#include <cstring>
#include <vector>

#include "helpers/text.h"

namespace {

constexpr char foldByte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// Whether the line at `line` (up to `end`, without its line feed) begins with the word `keyword`.
bool beginsWithWord(const char* line, const char* end, std::string_view keyword) {
    while (line < end && isBlank(*line)) ++line;
    std::size_t left = static_cast<std::size_t>(end - line);
    if (left < keyword.size()) return false;
    for (std::size_t i = 0; i < keyword.size(); ++i)
        if (foldByte(line[i]) != foldByte(keyword[i])) return false;
    return left == keyword.size() || isWhite(line[keyword.size()]);
}

}  // namespace

std::size_t countStatementLines(std::FILE* stream, std::string_view keyword) {
    if (!stream || std::fseek(stream, 0, SEEK_SET) != 0) return 0;
    std::size_t count = 0;
    std::vector<char> buffer(1 << 14);
    std::size_t kept = 0;  // the start of a line that the last read cut, at the buffer's start
    for (;;) {
        if (kept == buffer.size()) buffer.resize(buffer.size() * 2);
        std::size_t got = std::fread(buffer.data() + kept, 1, buffer.size() - kept, stream);
        const char* p = buffer.data();
        const char* end = p + kept + got;
        while (const void* newline = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
            if (beginsWithWord(p, static_cast<const char*>(newline), keyword)) ++count;
            p = static_cast<const char*>(newline) + 1;
        }
        kept = static_cast<std::size_t>(end - p);
        if (got == 0) {
            if (kept > 0 && beginsWithWord(p, end, keyword)) ++count;
            break;
        }
        std::memmove(buffer.data(), p, kept);
    }
    std::fseek(stream, 0, SEEK_SET);
    return count;
}
