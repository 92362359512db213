#include "helpers/text.h"

#include <bit>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "helpers/process_end.h"

std::size_t xappend(std::string& text, std::string_view piece) {
    std::size_t at = text.size();
    text.append(piece);
    return at;
}

std::size_t xappendMany(std::string& text, std::initializer_list<std::string_view> pieces) {
    std::size_t at = text.size();
    std::size_t total = at;
    for (std::string_view p : pieces) total += p.size();
    text.reserve(total);
    for (std::string_view p : pieces) text.append(p);
    return at;
}

int xscatprintf(std::string& text, const char* format, ...) {
    constexpr int kBufferSize = 1024;
    char buffer[kBufferSize + 1];
    va_list args;
    va_start(args, format);
    int needed = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (needed < 0) needed = 0;
    if (needed > kBufferSize) {
        std::fprintf(stderr,
                     "sprintf buffer overflow at xscatprintf.\nused %d bytes instead of %d\n"
                     "format leading to this was : %s\nplease tell the developers\n",
                     needed, kBufferSize, format);
        abortProcess();
    }
    text.append(buffer, static_cast<std::size_t>(needed));
    return needed;
}

std::string& stripTrailingChar(std::string& text, char c) {
    if (!text.empty() && text.back() == c) text.pop_back();
    return text;
}

std::string& stripLeadingChars(std::string& text, std::string_view set) {
    std::size_t n = 0;
    while (n < text.size() && set.find(text[n]) != std::string_view::npos) ++n;
    text.erase(0, n);
    return text;
}

namespace {
inline unsigned char lowerByte(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}
}  // namespace

std::string& strLower(std::string& text) {
    for (char& c : text) c = static_cast<char>(lowerByte(c));
    return text;
}

std::string& strUpper(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
    return text;
}

int caseCompare(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    // Bytes equal as they stand are equal without case too: skip them eight at a time.
    std::size_t i = 0;
    for (std::uint64_t x, y; i + 8 <= n; i += 8) {
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y) {
            // Little-endian: the lowest set bit of x ^ y is in the first byte that differs.
            i += static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
            break;
        }
    }
    for (; i < n; ++i) {
        int d = static_cast<int>(lowerByte(a[i])) - static_cast<int>(lowerByte(b[i]));
        if (d != 0) return d;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int casePrefixCompare(std::string_view a, std::string_view b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char ca = i < a.size() ? lowerByte(a[i]) : 0;
        unsigned char cb = i < b.size() ? lowerByte(b[i]) : 0;
        if (ca != cb) return ca > cb ? 1 : -1;
        if (ca == 0) return 0;
    }
    return 0;
}

int nullSafeCmp(const char* a, const char* b) {
    if (a == b) return 0;
    if (!a) return -1;
    if (!b) return 1;
    return std::string_view(a).compare(b);
}

int nullSafeCaseCmp(const char* a, const char* b) {
    if (a == b) return 0;
    if (!a) return -1;
    if (!b) return 1;
    return caseCompare(a, b);
}

namespace {

// Where the set that opens at pattern[open] ('[') closes, or npos when no ']' follows.
std::size_t setEnd(std::string_view p, std::size_t open) {
    std::size_t i = open + 1;
    if (i < p.size() && p[i] == '!') ++i;
    if (i < p.size()) ++i;  // the first member is never the closing bracket
    // ...unless it was an escape, whose escaped character is skipped too
    if (i - 1 < p.size() && p[i - 1] == '\\' && i < p.size()) ++i;
    while (i < p.size()) {
        if (p[i] == '\\') {
            i += 2;
            continue;
        }
        if (p[i] == ']') return i;
        ++i;
    }
    return std::string_view::npos;
}

// Does the set p[open..close] hold `c`? Ranges compare as signed bytes.
bool setMatches(std::string_view p, std::size_t open, std::size_t close, char c) {
    std::size_t i = open + 1;
    bool negate = false;
    if (i < close && p[i] == '!') {
        negate = true;
        ++i;
    }
    bool found = false;
    bool first = true;
    while (i < close && (first || p[i] != ']')) {
        first = false;
        char lo = p[i];
        if (lo == '\\' && i + 1 < close) lo = p[++i];
        ++i;
        if (i + 1 < close && p[i] == '-') {
            std::size_t j = i + 1;
            char hi = p[j];
            if (hi == '\\' && j + 1 < close) hi = p[++j];
            i = j + 1;
            signed char s = static_cast<signed char>(c);
            if (static_cast<signed char>(lo) <= s && s <= static_cast<signed char>(hi)) found = true;
        } else if (lo == c) {
            found = true;
        }
    }
    return found != negate;
}

// Matches the one-character element of `p` at `pi` (not a star) against `c`; on success returns
// true and sets `next` to the element that follows.
bool elementMatches(std::string_view p, std::size_t pi, char c, std::size_t& next) {
    char pc = p[pi];
    if (pc == '?') {
        next = pi + 1;
        return true;
    }
    if (pc == '\\') {
        // A lone backslash at the end of a pattern matches a backslash.
        if (pi + 1 == p.size()) {
            next = pi + 1;
            return c == '\\';
        }
        next = pi + 2;
        return c == p[pi + 1];
    }
    if (pc == '[') {
        std::size_t close = setEnd(p, pi);
        if (close != std::string_view::npos) {
            next = close + 1;
            return setMatches(p, pi, close, c);
        }
    }
    next = pi + 1;
    return c == pc;
}

// Every element but the star consumes exactly one character, so on a mismatch it is enough to
// let the most recent star swallow one more character and retry from just behind it: earlier
// stars never need to take back what they matched. That keeps the work at text × pattern.
bool matchFrom(std::string_view t, std::string_view p) {
    std::size_t ti = 0, pi = 0;
    std::size_t starPattern = std::string_view::npos, starText = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi] == '*') {
            starPattern = ++pi;
            starText = ti;
            continue;
        }
        std::size_t next;
        if (pi < p.size() && elementMatches(p, pi, t[ti], next)) {
            ++ti;
            pi = next;
            continue;
        }
        if (starPattern == std::string_view::npos) return false;
        pi = starPattern;
        ti = ++starText;
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

}  // namespace

int wildMatch(std::string_view text, std::string_view pattern) {
    return matchFrom(text, pattern) ? 1 : 0;
}

int wildMatchNoCase(std::string_view text, std::string_view pattern) {
    std::string t(text), p(pattern);
    return wildMatch(strUpper(t), strUpper(p));
}

std::string escapeControls(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            shown += c;
            continue;
        }
        switch (c) {
            case '\n': shown += "\\n"; break;
            case '\r': shown += "\\r"; break;
            case '\t': shown += "\\t"; break;
            default: {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", unsigned(byte));
                shown += hex;
            }
        }
    }
    return shown;
}
