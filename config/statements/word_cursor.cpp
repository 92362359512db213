#include "config/statements/word_cursor.h"

#include "helpers/text.h"

void WordCursor::skipBlanks() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
}

std::optional<std::string_view> WordCursor::nextView() {
    skipBlanks();
    if (pos_ >= text_.size()) return std::nullopt;
    std::size_t start = pos_;
    while (pos_ < text_.size() && !isBlank(text_[pos_])) ++pos_;
    std::string_view word = text_.substr(start, pos_ - start);
    if (pos_ < text_.size()) ++pos_;  // the delimiter is taken with the word
    return word;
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
    std::string description;
    bool quoted = (*word)[0] == '"';
    bool closed = false;
    if (quoted) {
        // A lone quote only opens the description; any other word ending in a quote closes it.
        for (bool first = true; word; first = false) {
            description += *word;
            description += ' ';
            if (word->back() == '"' && !(first && *word == "\"")) {
                closed = true;
                break;
            }
            word = words.nextView();
        }
    } else {
        description.assign(*word);
        description += ' ';
    }
    description.pop_back();
    if (quoted) {
        description.erase(0, 1);
        if (closed && !description.empty()) description.pop_back();
    }
    return description;
}
