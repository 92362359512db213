/*
 * Tests the text helpers: appending to a std::string, the 1024-character limit on one formatted
 * piece, stripping, ASCII-only case folding, the comparisons with and without case or null
 * pointers, and wildcard matching with stars, question marks, sets, ranges and escapes.
 */
#include "helpers/text.h"

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {

TEST(GrowingText, Appenders) {
    std::string text;
    // xappend and xappendMany return the length before appending, which is where the new text
    // starts. After "D:\NL" (5 characters) the next piece starts at 5. After "\" it is 6, and an
    // empty list returns the unchanged size.
    EXPECT_EQ(xappend(text, ""), 0u);
    EXPECT_EQ(text, "");
    EXPECT_EQ(xappend(text, "D:\\NL"), 0u);
    EXPECT_EQ(xappend(text, "\\"), 5u);
    EXPECT_EQ(xappendMany(text, {"NODELIST", ".", "262"}), 6u);
    EXPECT_EQ(text, "D:\\NL\\NODELIST.262");
    EXPECT_EQ(xappendMany(text, {}), text.size());
    // xscatprintf returns the number of characters appended: " 007:x" is 6.
    EXPECT_EQ(xscatprintf(text, " %03d:%s", 7, "x"), 6);
    EXPECT_EQ(text, "D:\\NL\\NODELIST.262 007:x");
}

TEST(GrowingText, FormattedPieceOf1024CharactersIsTheLimit) {
    std::string text = "ab";
    // A piece of exactly 1024 characters is accepted. A piece of 1025 ends the process abnormally
    // with a message on standard error.
    EXPECT_EQ(xscatprintf(text, "%s", std::string(1024, 'x').c_str()), 1024);
    EXPECT_EQ(text, "ab" + std::string(1024, 'x'));

    testing_support::CatchProcessEnd catcher;
    testing::internal::CaptureStderr();
    bool ended = false;
    try {
        xscatprintf(text, "%s%d", std::string(1024, 'y').c_str(), 5);
    } catch (const testing_support::ProcessEnded& end) {
        ended = true;
        EXPECT_TRUE(end.abnormal);
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "sprintf buffer overflow at xscatprintf.\nused 1025 bytes instead of 1024\n"
              "format leading to this was : %s%d\nplease tell the developers\n");
    EXPECT_EQ(text, "ab" + std::string(1024, 'x'));  // nothing of the piece was appended
}

TEST(TextHelpers, Stripping) {
    std::string dir = "D:\\DIR\\";
    // The change is made in place: the second call sees "D:\DIR", finds no trailing backslash and
    // leaves it as it is.
    EXPECT_EQ(stripTrailingChar(dir, '\\'), "D:\\DIR");
    EXPECT_EQ(stripTrailingChar(dir, '\\'), "D:\\DIR");
    std::string empty;
    EXPECT_EQ(stripTrailingChar(empty, '\\'), "");
    std::string twice = "a//";
    EXPECT_EQ(stripTrailingChar(twice, '/'), "a/");  // once only

    std::string blanks = " \t \t";
    // Any run of characters from the set is removed at the front, and trailing ones stay. An empty
    // set removes nothing.
    EXPECT_EQ(stripLeadingChars(blanks, " \t"), "");
    std::string word = " \t word \t";
    EXPECT_EQ(stripLeadingChars(word, " \t"), "word \t");
    std::string none = "word";
    EXPECT_EQ(stripLeadingChars(none, ""), "word");
}

TEST(TextHelpers, CaseFoldingTouchesOnlyAsciiLetters) {
    std::string text = "NoDe\xC4\xE4[@]_Z";
    // Bytes above 0x7F are left as they are by both lower and upper casing.
    EXPECT_EQ(strLower(text), "node\xC4\xE4[@]_z");
    EXPECT_EQ(strUpper(text), "NODE\xC4\xE4[@]_Z");
}

TEST(TextHelpers, Comparisons) {
    EXPECT_LT(caseCompare("abc", "ABD"), 0);
    EXPECT_GT(caseCompare("abc", "ab"), 0);
    EXPECT_LT(caseCompare("AB", "abc"), 0);
    EXPECT_EQ(caseCompare("NodeList", "nODElIST"), 0);
    EXPECT_GT(caseCompare("\xE4", "z"), 0);  // bytes compare as unsigned values
    EXPECT_LT(caseCompare("[", "a"), 0);     // '[' lies between 'Z' and 'a': folding happens first

    EXPECT_EQ(casePrefixCompare("NODELIST", "nodelist.253", 8), 0);
    // Nine characters reach past the end of "NODELIST". Its end sorts before ".", so the result is
    // -1.
    EXPECT_EQ(casePrefixCompare("NODELIST", "nodelist.253", 9), -1);
    EXPECT_EQ(casePrefixCompare("b", "A", 1), 1);
    EXPECT_EQ(casePrefixCompare("abc", "ABC", 10), 0);  // both end together
    // Comparing zero characters always gives equal.
    EXPECT_EQ(casePrefixCompare("x", "y", 0), 0);
    EXPECT_EQ(casePrefixCompare("\xE4", "z", 1), 1);

    // A null pointer sorts before any string, and two nulls are equal. nullSafeCmp keeps case, so
    // "A" sorts before "a", while nullSafeCaseCmp ignores it.
    EXPECT_EQ(nullSafeCmp(nullptr, nullptr), 0);
    EXPECT_EQ(nullSafeCmp(nullptr, "a"), -1);
    EXPECT_EQ(nullSafeCmp("a", nullptr), 1);
    EXPECT_LT(nullSafeCmp("A", "a"), 0);
    EXPECT_GT(nullSafeCmp("\xE4", "a"), 0);
    EXPECT_EQ(nullSafeCaseCmp(nullptr, nullptr), 0);
    EXPECT_EQ(nullSafeCaseCmp(nullptr, "a"), -1);
    EXPECT_EQ(nullSafeCaseCmp("a", nullptr), 1);
    EXPECT_EQ(nullSafeCaseCmp("A", "a"), 0);
    EXPECT_LT(nullSafeCaseCmp("A", "b"), 0);
}

// The result is 1 or 0. A "[" with no closing bracket is matched literally, as in "[abc".
TEST(WildMatch, Table) {
    struct Case {
        const char* text;
        const char* pattern;
        int match;
    } cases[] = {
        {"NODELIST.253", "*.253", 1},
        {"NODELIST.253X", "*.253", 0},
        {"NODELIST.A01", "NODE????.*", 1},
        {"NODELIST.A01", "NODE???.*", 0},
        {"5abc", "[!0-9]*", 0},
        {"xabc", "[!0-9]*", 1},
        {"-", "[a-]", 1},
        {"a", "[a-]", 1},
        {"b", "[a-]", 0},
        {"a*b", "a\\*b", 1},
        {"axb", "a\\*b", 0},
        {"a*xb", "a\\*b", 0},
        {"[abc", "[abc", 1},
        {"a", "[abc", 0},
        {"", "", 1},
        {"x", "", 0},
        {"", "*", 1},
        {"anything", "*", 1},
        {"", "?", 0},
        {"ab", "?", 0},
        {"ab", "??", 1},
        {"b", "[a-c]", 1},
        {"d", "[a-c]", 0},
        {"", "[a-c]", 0},          // a set never matches at the end of the text
        {"]", "[]]", 1},           // the first member is never the closing bracket
        {"]", "[!]]", 0},
        {"x", "[!]]", 1},
        {"]", "[\\]]", 1},         // escaped member
        {"-", "[\\-x]", 1},
        {"]", "[A-\\]]", 1},       // escaped end of a range
        {"a", "[A-\\]]", 0},
        {"\xE4", "[a-z]", 0},      // ranges compare signed bytes
        {"\xE4", "[\x80-\xFF]", 1},
        {"a", "[\x01-\xFF]", 0},   // 1..-1 is empty as signed bytes
        {"abab", "*ab", 1},
        {"abcbd", "*b?", 1},
        {"aXbXc", "a*X*c", 1},
        {"abc", "a**c", 1},
        {"ac", "a*?c", 0},
        {"NODELIST.253", "nodelist.*", 0},  // exact bytes
        {"a\\", "a\\", 1},         // a trailing lone backslash stands for itself
        {"a", "a\\", 0},
        {"a.b", "a[.]b", 1},
        {"a?b", "a\\?b", 1},
        {"axb", "a\\?b", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildMatch(c.text, c.pattern), c.match)
            << "text \"" << c.text << "\" pattern \"" << c.pattern << "\"";
}

// Many stars against a long text that almost matches: answered without trying every split.
TEST(WildMatch, ManyStars) {
    // The 200 a's contain no 'b', so the answer is 0. Appending one 'b' makes it 1.
    std::string text(200, 'a');
    EXPECT_EQ(wildMatch(text, "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b"), 0);
    EXPECT_EQ(wildMatch(text + "b", "*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b"), 1);
    EXPECT_EQ(wildMatch("xaybzc", "*a*b*c"), 1);
    EXPECT_EQ(wildMatch("xaybzcd", "*a*b*c"), 0);
}

TEST(WildMatch, WithoutCase) {
    EXPECT_EQ(wildMatchNoCase("NODELIST.253", "nodelist.*"), 1);
    // Ranges and negated sets also fold: 'l' lies in [k-m], and [!L] excludes 'l'.
    EXPECT_EQ(wildMatchNoCase("nodelist.253", "NODE[k-m]IST.2?3"), 1);
    EXPECT_EQ(wildMatchNoCase("nodelist.253", "NODE[!L]IST.*"), 0);
    EXPECT_EQ(wildMatchNoCase("\xE4", "\xC4"), 0);  // only ASCII letters fold
}

}  // namespace
