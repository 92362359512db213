// Taking the words of a statement line, and descriptions in quotes.

#include <gtest/gtest.h>

#include "config/statements/word_cursor.h"
#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

using WordCursorTest = ConfigHarness;

// An unquoted description is one word. A quoted one runs to the closing quote, collapses double
// spaces and keeps a leading space. An unclosed quote takes the rest of the line. The case then
// checks which word is left next.
TEST_F(WordCursorTest, QuotedDescriptionWordsAndQuotes) {
    struct Case {
        const char* rest;
        std::optional<std::string> description;
        const char* after;  // the next word left on the line
    } cases[] = {
        {"word next", "word", "next"},
        {"\"two  words\" next", "two words", "next"},
        {"\"one\" next", "one", "next"},
        {"\" opens quote\" next", " opens quote", "next"},
        {"\"never closed", "never closed", nullptr},
        {"\"", "", nullptr},
    };
    for (const Case& c : cases) {
        WordCursor words(c.rest);
        EXPECT_EQ(readQuotedDescription(words, reading()), c.description) << c.rest;
        std::optional<std::string> next = words.next();
        EXPECT_EQ(next, c.after ? std::optional<std::string>(c.after) : std::nullopt) << c.rest;
    }
    WordCursor empty("");
    CapturedOutput output;
    EXPECT_EQ(readQuotedDescription(empty, reading()), std::nullopt);
    output.stop();
    EXPECT_EQ(output.out(), "\"\", line 0: Error in area description!\n");
}

}  // namespace
