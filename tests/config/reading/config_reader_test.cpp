// The configuration reader: physical and logical lines, includes, conditions and directives as
// they shape the lines read, the files read, and the reader's position.

#include <gtest/gtest.h>

#include <cstring>

#include "config/reading/config_reader.h"
#include "config/reading/reading_context.h"
#include "tests/support/config_harness.h"

using Lines = std::vector<std::string>;
using namespace std::string_literals;
using namespace testing_support;

namespace {

using ConfigReading = ConfigHarness;

/// One configuration (main.cfg first) and everything reading it must produce.
struct ReaderCase {
    // Names the case in the trace.
    const char* what;
    // Name and content pairs written into the test directory before main.cfg is read; @D in a
    // content stands for that directory.
    std::vector<std::pair<std::string, std::string>> files;
    // The logical lines the reader hands out, after expanding @D.
    Lines lines;
    // Expected stderr, where directive faults and the recursion warning go.
    std::string err = "";
    // Expected stdout, where commentchar faults go.
    std::string out = "";
    // Expected error flag; the recursion warning and commentchar faults leave it clear.
    bool error = false;
};

// Directive lines are consumed and never handed out. A lone CR is dropped, so b CR c gives bc; a
// zero byte ends its line's text; a last line without LF is still read. Only the first true branch
// of an if is read. In a false region nested ifs are still evaluated, but include and commentchar
// do nothing. A bad expression counts as true, and after not as false. An include takes the rest
// of its line, trailing comment and all, as the file name. A file including itself is read once
// more before the warning stops it.
const ReaderCase kCases[] = {
    {"physical lines", {{"main.cfg", "a\r\nb\rc\n\n  indented [x]\nhalf\0cut\nlast"s}},
     {"a", "bc", "", "  indented [x]", "half", "last"}},
    {"lone carriage return at the end", {{"main.cfg", "a\n\r"}}, {"a"}},
    {"empty file", {{"main.cfg", ""}}, {}},
    {"directive words in any case",
     {{"main.cfg", "IF [os]==unix\nyes\nELSE\nno\nENDIF\n\tIfDef OS\nindented\n  Endif\n"}},
     {"yes", "indented"}},
    {"if, elseif, elif, else",
     {{"main.cfg", "if a==b\n1\nelseif a==a\n2\nelif x==x\n3\nelse\n4\nendif\n"
                   "if a==b\n5\nelif x==x\n6\nelse\n7\nendif\n"
                   "if a==b\n8\nelseif a==b\n9\nelse\n10\nendif\n"}},
     {"2", "6", "10"}},
    {"elseif followed by a tab or nothing is else",
     {{"main.cfg", "if a==b\n1\nelseif\ta==b\n2\nendif\nif a==b\n3\nelseif\n4\nendif\n"}}, {"2", "4"}},
    {"elif without a blank is an ordinary line", {{"main.cfg", "elif\ta==b\n"}}, {"elif\ta==b"}},
    {"misplaced conditionals",
     {{"main.cfg", "endif\nelse\nelseif a==a\nelif a==a\nline\n"}},
     {"line"},
     "Misplaced endif in config @D/main.cfg line 1 ignored!\n"
     "Misplaces else in config @D/main.cfg line 2 ignored!\n"
     "Misplaces elseif in config @D/main.cfg line 3 ignored!\n"
     "Misplaces elseif in config @D/main.cfg line 4 ignored!\n",
     "", true},
    {"a second else leaves the first else branch in force",
     {{"main.cfg", "if a==b\n1\nelse\n2\nelse\n3\nelseif a==b\n4\nendif\n5\n"}},
     {"2", "3", "4", "5"},
     "Misplaces else in config @D/main.cfg line 5 ignored!\n"
     "Misplaces elseif in config @D/main.cfg line 7 ignored!\n",
     "", true},
    {"an if inside a false region is evaluated but neither branch is read",
     {{"main.cfg", "if a==b\nif bad\nx\nelse\ny\nendif\nset v=1\ninclude @D/missing\n"
                   "commentchar x\nendif\nz\n"}},
     {"z"},
     "Bad if expression in config @D/main.cfg, line 2: 'bad'\n",
     "", true},
    {"bad expressions count as true, after not as false",
     {{"main.cfg", "if nothing\n1\nelse\n2\nendif\nif not nothing\n3\nelse\n4\nendif\n"
                   "if a==b\nelseif bad\n5\nendif\n"}},
     {"1", "4", "5"},
     "Bad if expression in config @D/main.cfg, line 1: 'nothing'\n"
     "Bad if expression in config @D/main.cfg, line 6: 'not nothing'\n"
     "Bad if expression in config @D/main.cfg, line 12: ' bad'\n",
     "", true},
    {"bad ifdef and ifndef", {{"main.cfg", "ifdef \nifndef  \t\n  ifdef [LKIT_TEST_ONLY_IN_ENV]\nline\n"}},
     {"line"},
     "Bad ifdef in config @D/main.cfg line 1!\n"
     "Bad ifndef in config @D/main.cfg line 2!\n"
     "Bad ifdef in config @D/main.cfg line 3!\n",
     "", true},
    {"ifdef and ifndef",
     {{"main.cfg", "set Defined=1\nifdef defined\n1\nendif\nifndef DEFINED\n2\nendif\n"
                   "ifdef LKIT_TEST_ONLY_IN_ENV\n3\nendif\nifdef lkit_test_only_in_env\n4\nendif\n"
                   "ifndef LKIT_TEST_NEVER_DEFINED\n5\nendif\n"}},
     {"1", "3", "5"}},
    {"incorrect set", {{"main.cfg", "set novalue\nSET x=1\nif [X]==1\nyes\nendif\n"}},
     {"yes"},
     "Incorrect set in config @D/main.cfg line 1!\n",
     "", true},
    {"include reads the file in place",
     {{"main.cfg", "a\nInclude\t@D/inc.cfg  \nb\nendif\n"}, {"inc.cfg", "i1\nendif\ni2"}},
     {"a", "i1", "i2", "b"},
     "Misplaced endif in config @D/inc.cfg line 2 ignored!\n"
     "Misplaced endif in config @D/main.cfg line 4 ignored!\n",
     "", true},
    {"conditionals open in one file and close in another",
     {{"main.cfg", "include @D/inc.cfg\nhidden\nendif\nshown\n"},
      {"inc.cfg", "x\nifdef LKIT_TEST_NEVER_DEFINED\n"}},
     {"x", "shown"}},
    {"an include with a trailing comment names another file",
     {{"main.cfg", "include @D/inc.cfg # the comment\nafter\n"}, {"inc.cfg", "never"}},
     {"after"},
     "Can't open include file @D/inc.cfg # the comment: No such file or directory! "
     "(included in config @D/main.cfg line 1)\n",
     "", true},
    {"an include of a directory fails",
     {{"main.cfg", "include @D\nafter\n"}},
     {"after"},
     "Can't open include file @D: Is a directory! (included in config @D/main.cfg line 1)\n",
     "", true},
    {"include without a blank", {{"main.cfg", "include@D/inc.cfg\n"}, {"inc.cfg", "i"}}, {"i"}},
    {"a file including itself is read twice",
     {{"main.cfg", "a\ninclude @D/main.cfg\nb\n"}},
     {"a", "a", "b", "b"},
     "Line 2: WARNING: recursive include of file @D/main.cfg detected and fixed!\n"},
    {"two files including each other",
     {{"main.cfg", "m\ninclude @D/inc.cfg\n"}, {"inc.cfg", "i\ninclude @D/main.cfg\n"}},
     {"m", "i"},
     "Line 2: WARNING: recursive include of file @D/main.cfg detected and fixed!\n"},
    {"commentchar",
     {{"main.cfg", "commentchar x\ncommentchar   \ncommentchar;\ncommentchar\ncommentchar\t;\n"
                   "# stays an ordinary line\n#include @D/missing\n"}},
     {"commentchar;", "commentchar", "# stays an ordinary line", "#include @D/missing"},
     "",
     "\"@D/main.cfg\", line 1: CommentChar - 'x' is not valid comment characters!\n"
     "\"@D/main.cfg\", line 2: There is a comment character missing after CommentChar!\n"},
};

// variables.vars is the environment the harness gives the reader. The entry makes
// LKIT_TEST_ONLY_IN_ENV defined though no set names it, and its empty value leaves ifdef
// [LKIT_TEST_ONLY_IN_ENV] with no name.
TEST_F(ConfigReading, ReadsLogicalLines) {
    variables.vars["LKIT_TEST_ONLY_IN_ENV"] = "";
    for (const ReaderCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh reader, so a comment character or variable set by one case does
        // not carry into the next.
        freshReader();
        for (const auto& [name, content] : c.files) makeFile(name, content);
        ReadRun r = readLines("main.cfg");
        Lines expected;
        // Expected lines are expanded too, as a line handed out may hold @D.
        for (const std::string& line : c.lines) expected.push_back(expand(line));
        EXPECT_EQ(r.lines, expected);
        EXPECT_EQ(r.err, expand(c.err));
        EXPECT_EQ(r.out, expand(c.out));
        EXPECT_EQ(r.error, c.error);
        // Removing the files keeps a later case from finding one it expects to be missing.
        for (const auto& [name, content] : c.files) std::remove(file(name).c_str());
    }
}

TEST_F(ConfigReading, AnIncludeThatCannotBeOpenedSaysWhereItWasLookedFor) {
    // A relative name is looked up in the working directory, not beside the including file: a
    // file that loads in /etc/fido fails from cron in /.
    makeFile("links.cfg", "never read\n");
    makeFile("main.cfg", "a\ninclude links.cfg\n");
    // Leaving the directory makes the relative name links.cfg unresolvable, though a file of that
    // name exists beside main.cfg.
    enterEmptyDirectory();
    ReadRun r = readLines("main.cfg");
    EXPECT_EQ(r.lines, Lines{"a"});
    EXPECT_EQ(r.err, expand("Can't open include file links.cfg: No such file or directory! (included in config "
                            "@D/main.cfg line 2; a relative name is looked up in the working directory ") +
                         std::filesystem::current_path().string() + ")\n");
    EXPECT_TRUE(r.error);
}

TEST_F(ConfigReading, MissingTopLevelFile) {
    ReadRun r = readLines("absent.cfg");
    EXPECT_EQ(r.err, expand("Can't open config file @D/absent.cfg: No such file or directory!\n"));
    EXPECT_TRUE(r.error);
    // A reader whose open failed hands out no line.
    EXPECT_EQ(reader().nextLine(), std::nullopt);
}

TEST_F(ConfigReading, ErrorFlagSurvivesOpening) {
    // Opening does not clear a flag already set before it.
    reading().errorSeen = true;
    makeFile("main.cfg", "a\n");
    EXPECT_TRUE(readLines("main.cfg").error);
}

TEST_F(ConfigReading, FilesReadInTheOrderTheirEndsWereReached) {
    // Files are recorded as their ends are reached: b.cfg inside a.cfg, then a.cfg, then b.cfg
    // again, then main.cfg.
    makeFile("main.cfg", "include @D/a.cfg\ninclude @D/b.cfg\n");
    makeFile("a.cfg", "include @D/b.cfg\n");
    makeFile("b.cfg", "b\n");
    ReadRun r = readLines("main.cfg");
    EXPECT_EQ(r.files, (std::vector<std::string>{file("b.cfg"), file("a.cfg"), file("b.cfg"),
                                                 file("main.cfg")}));
}

TEST_F(ConfigReading, PositionLineCountAndLineEnding) {
    makeFile("main.cfg", "first\r\nsecond\ninclude @D/inc.cfg\nthird\n");
    makeFile("inc.cfg", "i\r\n");
    // Opening directly, not through readLines, lets each line's position be checked as it is read.
    ASSERT_EQ(reader().open(file("main.cfg")), 0);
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
        {"third", "main.cfg", 4, 31 + static_cast<long>(dir().size()), "\n"},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(reader().nextLine(), s.line);
        EXPECT_EQ(reading().fileName, file(s.file)) << s.line;
        EXPECT_EQ(reading().lineCount, s.count) << s.line;
        EXPECT_EQ(reader().lineStart(), s.start) << s.line;
        // The position is just past the line and its ending, e.g. 0 + 5 + 2 = 7 after first.
        EXPECT_EQ(reader().streamPosition(), s.start + static_cast<long>(std::strlen(s.line) +
                                                                         std::strlen(s.ending)))
            << s.line;
        EXPECT_EQ(std::string(reader().lineEnding()), s.ending) << s.line;
    }
    testing::internal::CaptureStdout();
    reportLineError(reading(), "error %d in: %s", 2, "statement");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              expand("\"@D/main.cfg\", line 4: error 2 in: statement\n"));
    EXPECT_FALSE(reading().errorSeen) << "reporting leaves the flag to the caller";
    EXPECT_EQ(reader().nextLine(), std::nullopt);
    EXPECT_EQ(reader().nextLine(), std::nullopt) << "the end stays the end";
    // Only the files whose end was reached are listed, the included one first.
    EXPECT_EQ(reader().filesRead(), (std::vector<std::string>{file("inc.cfg"), file("main.cfg")}));
}

TEST_F(ConfigReading, CloseKeepsModuleAndCommentCharOnly) {
    // module and the comment character outlive close. Other names, here other and [, have no value
    // after close, and the list of files read is emptied.
    makeFile("main.cfg", "set module=lrenew\nset other=x\ncommentchar ;\n");
    readLines("main.cfg");
    reader().close();
    // Names are looked up without regard to case, so MODULE finds module.
    EXPECT_EQ(reading().variables.value("MODULE"), "lrenew");
    EXPECT_EQ(reading().variables.value("other"), std::nullopt);
    EXPECT_EQ(reading().variables.value("["), std::nullopt);
    EXPECT_EQ(reader().commentChar(), ';');
    EXPECT_TRUE(reader().filesRead().empty());

    // A later open of the same reader keeps both; a new reader has neither.
    makeFile("second.cfg", "");
    readLines("second.cfg");
    EXPECT_EQ(reading().variables.value("module"), "lrenew");
    EXPECT_EQ(reader().commentChar(), ';');
    // A fresh reader starts with no module and # as its comment character.
    freshReader();
    EXPECT_EQ(reading().variables.value("module"), std::nullopt);
    EXPECT_EQ(reader().commentChar(), '#');
}

TEST_F(ConfigReading, ModuleFromTheEnvironmentSurvivesClose) {
    // The value survives even after the environment entry is erased, so close keeps it in the
    // reader's own variables.
    variables.vars["module"] = "from-env";
    makeFile("main.cfg", "");
    readLines("main.cfg");
    reader().close();
    variables.vars.erase("module");
    EXPECT_EQ(reading().variables.value("module"), "from-env");
}

}  // namespace
