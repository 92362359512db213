/*
 * Tests the file-system helpers in fresh temporary directories. fileExists and dirExists return 1
 * or 0 for their kind. mkdirTree returns 0 when every level is a directory afterwards and 1 when a
 * regular file blocks the path. sameFile compares what two names lead to.
 */
#include "helpers/file_helpers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/test_support.h"

using testing_support::exists;
using testing_support::TempDir;
using testing_support::writeFile;

TEST(FileKinds, FileExistsAndDirExistsTellTheKindApart) {
    TempDir dir;
    writeFile(dir.file("plain"), "x");
    struct Case {
        std::string name;
        int file;
        int directory;
    } cases[] = {
        {dir.file("plain"), 1, 0},
        {dir.path(), 0, 1},
        {dir.path() + "/", 0, 1},
        {dir.file("missing"), 0, 0},
        {"", 0, 0},
    };
    // A trailing slash still names the directory. The empty name counts as neither a file nor a
    // directory.
    for (const Case& c : cases) {
        EXPECT_EQ(fileExists(c.name), c.file) << c.name;
        EXPECT_EQ(dirExists(c.name), c.directory) << c.name;
    }
}

TEST(MkdirTree, CreatesEveryMissingLevel) {
    for (std::string suffix : {"", "/"}) {
        TempDir dir;
        ASSERT_EQ(mkdirTree(dir.file("A")), 0);
        // With and without a trailing slash, one call creates both missing levels B and C below
        // the existing A.
        EXPECT_EQ(mkdirTree(dir.file("A/B/C") + suffix), 0) << suffix;
        EXPECT_EQ(dirExists(dir.file("A/B")), 1);
        EXPECT_EQ(dirExists(dir.file("A/B/C")), 1);
        EXPECT_EQ(mkdirTree(dir.file("A/B/C") + suffix), 0) << "all levels present already";
    }
}

TEST(MkdirTree, RegularFileOnThePathFails) {
    TempDir dir;
    ASSERT_EQ(mkdirTree(dir.file("A")), 0);
    writeFile(dir.file("A/B"), "not a directory");
    // The blocking regular file is neither replaced nor treated as a directory.
    EXPECT_EQ(mkdirTree(dir.file("A/B/C")), 1);
    EXPECT_EQ(fileExists(dir.file("A/B")), 1);
    EXPECT_FALSE(exists(dir.file("A/B/C")));
    // "N" is created before the regular file further along stops the walk, and stays.
    EXPECT_EQ(mkdirTree(dir.file("N/../A/B/C")), 1);
    EXPECT_EQ(dirExists(dir.file("N")), 1);
}

TEST(SameFile, LinksAndNames) {
    TempDir dir;
    writeFile(dir.file("a"), "x");
    writeFile(dir.file("A"), "x");
    ASSERT_EQ(link(dir.file("a").c_str(), dir.file("hard").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("a").c_str(), dir.file("soft").c_str()), 0);
    EXPECT_TRUE(sameFile(dir.file("a"), dir.file("hard")));
    EXPECT_TRUE(sameFile(dir.file("a"), dir.file("soft")));
    EXPECT_TRUE(sameFile(dir.file("a"), dir.path() + "/./a"));
    EXPECT_FALSE(sameFile(dir.file("a"), dir.file("A"))) << "names differing in case are two files";
    // For names that lead to no file, only identical text counts as the same file: "gone" matches
    // "gone" but not "./gone".
    EXPECT_TRUE(sameFile(dir.file("gone"), dir.file("gone")));
    EXPECT_FALSE(sameFile(dir.file("gone"), dir.path() + "/./gone"));
    EXPECT_FALSE(sameFile(dir.file("a"), dir.file("gone")));
}
