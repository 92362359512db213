#include "config/reading/statement_count.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "helpers/env.h"
#include "helpers/text.h"

namespace {

constexpr char foldByte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

/// A keyword to be found at the start of lines, compared eight bytes at a time: each byte of a
/// line that stands against a letter has its case bit set before the comparison, so "ECHOAREA"
/// and "echoarea" agree, and a byte against anything else must be that byte.
class LineStartWord {
public:
    explicit LineStartWord(std::string_view keyword) : word_(keyword) {
        for (char& c : word_) c = foldByte(c);
        for (std::size_t i = 0; i + 8 <= word_.size(); i += 8) {
            char caseBits[8];
            for (std::size_t j = 0; j < 8; ++j)
                caseBits[j] = word_[i + j] >= 'a' && word_[i + j] <= 'z' ? 0x20 : 0;
            Chunk chunk;
            std::memcpy(&chunk.bytes, word_.data() + i, 8);
            std::memcpy(&chunk.caseBits, caseBits, 8);
            chunks_.push_back(chunk);
        }
    }

    /// Whether the line at `line` (up to `end`, without its line feed) begins with the word.
    bool begins(const char* line, const char* end) const {
        while (line < end && isBlank(*line)) ++line;
        std::size_t left = static_cast<std::size_t>(end - line);
        if (left < word_.size()) return false;
        std::size_t i = 0;
        for (const Chunk& chunk : chunks_) {
            std::uint64_t bytes;
            std::memcpy(&bytes, line + i, 8);
            if ((bytes | chunk.caseBits) != chunk.bytes) return false;
            i += 8;
        }
        for (; i < word_.size(); ++i)
            if (foldByte(line[i]) != word_[i]) return false;
        return left == word_.size() || isWhite(line[word_.size()]);
    }

private:
    struct Chunk {
        std::uint64_t bytes;
        std::uint64_t caseBits;
    };
    std::string word_;
    std::vector<Chunk> chunks_;
};

}  // namespace

StatementCounts countStatementLines(int fd, std::span<const std::string_view> keywords) {
    StatementCounts result{std::vector<std::size_t>(keywords.size(), 0)};
    std::vector<std::size_t>& counts = result.counts;
    const std::vector<LineStartWord> words(keywords.begin(), keywords.end());
    // A line begins with one keyword at most: the word must end where the keyword does.
    const auto countLine = [&](const char* line, const char* end) {
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (words[i].begins(line, end)) {
                ++counts[i];
                return;
            }
        }
    };
    std::vector<char> buffer(1 << 16);
    std::int64_t offset = 0;  // where the next read starts in the file
    std::size_t kept = 0;   // the start of a line that the last read cut, at the buffer's start
    bool skipping = false;  // within a line too long to keep, counted already by its start
    for (;;) {
        if (kept == buffer.size()) {
            // Only the start of a line can name a keyword: a longer line is counted now and the
            // rest of it passed over, so that a file without line ends costs no memory.
            countLine(buffer.data(), buffer.data() + kept);
            kept = 0;
            skipping = true;
        }
        long read = env().readFileAt(fd, buffer.data() + kept, buffer.size() - kept, offset);
        if (read < 0) {
            result.readError = errno != 0 ? errno : EIO;
            return result;
        }
        const std::size_t got = static_cast<std::size_t>(read);
        offset += read;
        const char* p = buffer.data();
        const char* end = p + kept + got;
        if (skipping) {
            const void* newline = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
            if (!newline) {
                if (got == 0) break;
                continue;
            }
            p = static_cast<const char*>(newline) + 1;
            skipping = false;
        }
        while (const void* newline = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
            countLine(p, static_cast<const char*>(newline));
            p = static_cast<const char*>(newline) + 1;
        }
        kept = static_cast<std::size_t>(end - p);
        if (got == 0) {
            if (kept > 0) countLine(p, end);
            break;
        }
        std::memmove(buffer.data(), p, kept);
    }
    return result;
}
