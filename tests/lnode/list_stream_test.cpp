// A list read in pieces through one buffer: every piece ends at a line end but the last, the
// pieces put together are the file, a line longer than the buffer comes whole, and a file that
// cannot be read says why.

#include <gtest/gtest.h>

#include <cerrno>

#include "src/lnode/list_stream.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::TempDir;
using testing_support::writeFile;

TEST(ListStream, PiecesOfWholeLinesThatMakeTheFile) {
    TempDir dir;
    const std::string longLine(600 * 1024, 'x');
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"many short lines", [] {
             std::string s;
             for (int i = 0; i < 40000; ++i) s += ",1,Node_" + std::to_string(i) + "\r\n";
             return s;
         }()},
        {"a line longer than the buffer", "a\n" + longLine + "\nb\n"},
        {"no line end at the end", "a\nb"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dir.file("list"), c.content);
        ListStream stream;
        ASSERT_TRUE(stream.open(dir.file("list")));
        std::string together;
        std::string_view piece;
        std::size_t pieces = 0;
        while (stream.next(piece)) {
            ++pieces;
            together += piece;
            EXPECT_TRUE(together.size() == c.content.size() || piece.back() == '\n');
        }
        EXPECT_FALSE(stream.failed());
        EXPECT_EQ(together, c.content);
        EXPECT_EQ(pieces == 0, c.content.empty());
    }
    ListStream missing, directory;
    EXPECT_FALSE(missing.open(dir.file("none")));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(directory.open(dir.path()));
    EXPECT_EQ(errno, EISDIR);
}

}  // namespace
