// The comment rule of configuration lines, with either comment character.

#include <gtest/gtest.h>

#include "config/reading/directives.h"
#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

using Comments = ConfigHarness;

// These are the same cases as the global-function test, but the mark is passed to cutComment from
// reader().commentChar(), which the commentchar line read from main.cfg has set.
TEST_F(Comments, CommentRule) {
    struct {
        char mark;
        const char* line;
        const char* expected;
    } cases[] = {
        {'#', "# whole line", ""},
        {'#', "key value # comment", "key value"},
        {'#', "key\tvalue\t#comment", "key\tvalue"},
        {'#', "key a#b  ", "key a#b"},
        {'#', "key ;not a comment", "key ;not a comment"},
        {'#', "", ""},
        {';', "key value ;comment # more", "key value"},
        {';', "key #value", "key #value"},
        {';', ";", ""},
    };
    // Rewriting and reading main.cfg for each case keeps the reader's comment character in step
    // with the case's mark.
    for (const auto& c : cases) {
        makeFile("main.cfg", std::string("commentchar ") + c.mark + "\n");
        readLines("main.cfg");
        std::string line = c.line;
        EXPECT_EQ(cutComment(line, reader().commentChar()), c.expected) << c.mark << " " << c.line;
    }
}

}  // namespace
