#include "config/statements/word_cursor.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "helpers/text.h"

namespace {

// The position of the first blank or tab at or after `pos` in `text`, or its size. Sixteen
// (or eight) bytes at a time: a hub's file is mostly words, and its lines are long.
std::size_t wordEnd(std::string_view text, std::size_t pos) {
#if defined(__SSE2__)
    const __m128i blanks = _mm_set1_epi8(' '), tabs = _mm_set1_epi8('\t');
    for (; pos + 16 <= text.size(); pos += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
        int found = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, blanks), _mm_cmpeq_epi8(bytes, tabs)));
        if (found) return pos + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(found)));
    }
#endif
    constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    constexpr std::uint64_t kBlanks = kOnes * ' ', kTabs = kOnes * '\t';
    for (std::uint64_t w; pos + 8 <= text.size(); pos += 8) {
        std::memcpy(&w, text.data() + pos, 8);
        // A byte of x is zero where w holds a blank (or a tab); the lowest flagged byte is exact
        // (little-endian: the first byte in the text).
        std::uint64_t x = w ^ kBlanks, y = w ^ kTabs;
        std::uint64_t found = ((x - kOnes) & ~x & kHighs) | ((y - kOnes) & ~y & kHighs);
        if (found) return pos + static_cast<std::size_t>(std::countr_zero(found) / 8);
    }
    while (pos < text.size() && !isBlank(text[pos])) ++pos;
    return pos;
}

}  // namespace

void WordCursor::skipBlanks() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
}

std::optional<std::string_view> WordCursor::nextView() {
    skipBlanks();
    const std::size_t start = pos_, size = text_.size();
    if (start >= size) return std::nullopt;
    const std::size_t end = wordEnd(text_, start);
    pos_ = end < size ? end + 1 : end;  // the delimiter is taken with the word
    return std::string_view(text_.data() + start, end - start);
}

std::optional<std::string> WordCursor::next() {
    std::optional<std::string_view> word = nextView();
    if (!word) return std::nullopt;
    return std::string(*word);
}

std::optional<std::string> WordCursor::nextQuoted() {
    skipBlanks();
    if (pos_ >= text_.size() || text_[pos_] != '"') return next();
    std::size_t close = text_.find('"', pos_ + 1);
    std::size_t end = close == std::string::npos ? text_.size() : close;
    std::string quoted(text_.substr(pos_ + 1, end - pos_ - 1));
    pos_ = close == std::string::npos ? text_.size() : close + 1;
    return quoted;
}

std::optional<std::string> WordCursor::rest() {
    skipBlanks();
    if (pos_ >= text_.size()) return std::nullopt;
    std::string rest(text_.substr(pos_));
    pos_ = text_.size();
    return rest;
}

std::optional<std::string> readQuotedDescription(WordCursor& words, const ReadingContext& reading) {
    std::optional<std::string_view> word = words.nextView();
    if (!word) {
        reportLineError(reading, "Error in area description!");
        return std::nullopt;
    }
    // The words come back joined by one blank. While they stand one blank apart in the line they
    // are that part of the line as it is, and nothing is copied until the end.
    const char* const begin = word->data();
    const char* end = begin + word->size();
    bool asInLine = true;
    std::string joined;
    const auto add = [&](std::string_view next) {
        if (asInLine && next.data() == end + 1 && *end == ' ') {
            end = next.data() + next.size();
            return;
        }
        if (asInLine) joined.assign(begin, end);
        asInLine = false;
        joined += ' ';
        joined += next;
    };
    bool quoted = (*word)[0] == '"';
    bool closed = false;
    if (quoted) {
        // A lone quote only opens the description; any other word ending in a quote closes it.
        for (bool first = true; word; first = false) {
            if (!first) add(*word);
            if (word->back() == '"' && !(first && *word == "\"")) {
                closed = true;
                break;
            }
            word = words.nextView();
        }
    }
    std::string_view description = asInLine ? std::string_view(begin, static_cast<std::size_t>(end - begin)) : joined;
    if (quoted) {
        description.remove_prefix(1);
        if (closed && !description.empty()) description.remove_suffix(1);
    }
    return std::string(description);
}
