#pragma once
// Taking the words of a statement line one by one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "config/reading/reading_context.h"

/// A position in a text whose words (split at blanks and tabs) are taken one by one.
class WordCursor {
public:
    explicit WordCursor(std::string text = {}) : text_(std::move(text)) {}

    /// The next word, or none at the end; the one blank or tab after it is taken with it.
    std::optional<std::string> next();

    /// When the next word begins with a double quote, the text after that quote up to the next
    /// one (or to the end); otherwise the next word. None at the end.
    std::optional<std::string> nextQuoted();

    /// Everything after the words taken, leading blanks and tabs skipped; none when only blanks
    /// or nothing are left.
    std::optional<std::string> rest();

    /// Everything after the words taken, exactly as it stands.
    std::string_view remaining() const { return std::string_view(text_).substr(pos_); }

private:
    void skipBlanks();

    std::string text_;
    std::size_t pos_ = 0;
};

/// A description from the next words of `words`: one word, or several between double quotes
/// (blanks between them come back as one); none after "Error in area description!" when no word
/// is left (reported at the line `reading` is at).
std::optional<std::string> readQuotedDescription(WordCursor& words, const ReadingContext& reading);
