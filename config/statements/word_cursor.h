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
    explicit WordCursor(std::string text = {}) : owned_(std::move(text)), text_(owned_) {}
    // The view may point into owned_: a copy would point into the original.
    WordCursor(const WordCursor&) = delete;
    WordCursor& operator=(const WordCursor&) = delete;

    /// A cursor over `text` where it stands; the text must outlive the cursor.
    static WordCursor over(std::string_view text) { return WordCursor(text, 0); }

    /// The next word, or none at the end; the one blank or tab after it is taken with it.
    std::optional<std::string> next();

    /// As next, the word seen where it stands in the text.
    std::optional<std::string_view> nextView();

    /// When the next word begins with a double quote, the text after that quote up to the next
    /// one (or to the end); otherwise the next word. None at the end.
    std::optional<std::string> nextQuoted();

    /// Everything after the words taken, leading blanks and tabs skipped; none when only blanks
    /// or nothing are left.
    std::optional<std::string> rest();

    /// Everything after the words taken, exactly as it stands.
    std::string_view remaining() const { return text_.substr(pos_); }

private:
    WordCursor(std::string_view text, int) : text_(text) {}
    void skipBlanks();

    std::string owned_;
    std::string_view text_;
    std::size_t pos_ = 0;
};

/// A description from the next words of `words`: one word, or several between double quotes
/// (blanks between them come back as one); none after "Error in area description!" when no word
/// is left (reported at the line `reading` is at).
std::optional<std::string> readQuotedDescription(WordCursor& words, const ReadingContext& reading);
