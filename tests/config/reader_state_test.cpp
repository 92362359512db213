/*
 * Checks the reader's global-function interface: opening a file, the error flag shared with the
 * caller, the record of files read, and the position, line count and line ending of each line. It
 * also checks comment cutting with the active comment character and whether two names denote one
 * file. The fixture's readAll reads every line of a configuration, main.cfg unless another name is
 * given, and returns what was printed, the flag and the files read. write and expand replace {dir}
 * with the test directory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "tests/config/config_reader_fixture.h"

TEST_F(ConfigReaderTest, MissingTopLevelFile) {
    ReadResult r = readAll("absent.cfg");
    // The message names the full path and the system's reason, and a failed open also sets the
    // error flag.
    EXPECT_EQ(r.err, expand("Can't open config file {dir}/absent.cfg: No such file or directory!\n"));
    EXPECT_TRUE(r.error);
    // After a failed open the reader hands out no line.
    EXPECT_EQ(nextConfigLine(), std::nullopt);
}

TEST_F(ConfigReaderTest, ErrorFlagSurvivesOpening) {
    // Opening does not clear a flag already set, so an earlier fault stays visible.
    errorSeen() = true;
    write("main.cfg", "a\n");
    EXPECT_TRUE(readAll().error);
}

// A file is recorded when its end is reached, so an included file comes before the file that
// includes it, and b.cfg, included twice, is recorded twice.
TEST_F(ConfigReaderTest, FilesReadInTheOrderTheirEndsWereReached) {
    write("main.cfg", "include {dir}/a.cfg\ninclude {dir}/b.cfg\n");
    write("a.cfg", "include {dir}/b.cfg\n");
    write("b.cfg", "b\n");
    ReadResult r = readAll();
    EXPECT_EQ(r.files, (std::vector<std::string>{dir.file("b.cfg"), dir.file("a.cfg"), dir.file("b.cfg"),
                                                 dir.file("main.cfg")}));
}

TEST_F(ConfigReaderTest, PositionLineCountAndLineEnding) {
    write("main.cfg", "first\r\nsecond\ninclude {dir}/inc.cfg\nthird\n");
    write("inc.cfg", "i\r\n");
    // open returns 0 on success and leaves the reader before the first line.
    ASSERT_EQ(openConfigReader(dir.file("main.cfg")), 0);
    struct {
        const char* line;
        const char* file;
        int count;
        long start;
        const char* ending;
    } steps[] = {
        {"first", "main.cfg", 1, 0, "\r\n"},
        {"second", "main.cfg", 2, 7, "\n"},
        {"i", "inc.cfg", 1, 0, "\r\n"},
        {"third", "main.cfg", 4, 31 + static_cast<long>(dir.path().size()), "\n"},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(nextConfigLine(), s.line);
        EXPECT_EQ(currentConfigName(), dir.file(s.file)) << s.line;
        EXPECT_EQ(currentConfigLine(), s.count) << s.line;
        EXPECT_EQ(currentLineStart(), s.start) << s.line;
        // The stream position is just past the line and its ending, e.g. 0 + 5 + 2 = 7 after
        // first.
        EXPECT_EQ(currentStreamPosition(), s.start + static_cast<long>(std::strlen(s.line) +
                                                                       std::strlen(s.ending)))
            << s.line;
        // The ending is reported per line, so one file may mix CR LF and LF.
        EXPECT_EQ(std::string(configLineEnding()), s.ending) << s.line;
        EXPECT_NE(currentConfigStream(), nullptr);
    }
    testing::internal::CaptureStdout();
    // After the included file ends, the current file is main.cfg again and the reported line is 4,
    // the last one read. The message goes to stdout.
    reportLineError("error %d in: %s", 2, "statement");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              expand("\"{dir}/main.cfg\", line 4: error 2 in: statement\n"));
    EXPECT_FALSE(errorSeen()) << "reporting leaves the flag to the caller";
    EXPECT_EQ(nextConfigLine(), std::nullopt);
    EXPECT_EQ(nextConfigLine(), std::nullopt) << "the end stays the end";
    // Only the two files actually read are recorded, the included one first.
    EXPECT_EQ(filesRead(), (std::vector<std::string>{dir.file("inc.cfg"), dir.file("main.cfg")}));
}

// A comment mark counts only at the line's start or after a blank or tab. What follows it and the
// blanks before it are cut, trailing blanks are cut too, and the character not chosen is ordinary
// text.
TEST_F(ConfigReaderTest, CommentRule) {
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
    for (const auto& c : cases) {
        // Each case rewrites main.cfg with its commentchar line and reads it, so cutComment sees
        // that mark.
        write("main.cfg", std::string("commentchar ") + c.mark + "\n");
        readAll();
        std::string line = c.line;
        EXPECT_EQ(cutComment(line), c.expected) << c.mark << " " << c.line;
    }
}

TEST_F(ConfigReaderTest, SameConfigFileNeedsOneFile) {
    write("links.cfg", "");
    write("Links.cfg", "");
    // A hard link, and a path that leaves the directory and re-enters it by name, denote one file
    // and give 0. A name differing only in case is a different file, and so is LINKS.CFG, which
    // was never written.
    ASSERT_EQ(link(dir.file("links.cfg").c_str(), dir.file("hard.cfg").c_str()), 0);
    EXPECT_EQ(sameConfigFile(dir.file("links.cfg"), dir.file("hard.cfg")), 0);
    EXPECT_EQ(sameConfigFile(dir.file("links.cfg"), dir.path() + "/../" +
                                                        dir.path().substr(dir.path().rfind('/') + 1) +
                                                        "/links.cfg"),
              0);
    EXPECT_NE(sameConfigFile(dir.file("links.cfg"), dir.file("Links.cfg")), 0);
    EXPECT_NE(sameConfigFile(dir.file("links.cfg"), dir.file("LINKS.CFG")), 0);
}
