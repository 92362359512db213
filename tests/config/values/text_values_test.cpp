// The text value kinds (strings, paths, files), each accepted and refused through a real
// statement of that kind, and the box path that only link statements use, read directly.

#include <gtest/gtest.h>

#include "config/values/text_values.h"
#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

// Creates the directory in, a file tab for the file kind, and a file whose name holds a blank so
// that a quoted file name can be tested.
class TextValues : public ConfigHarness {
protected:
    void SetUp() override {
        ConfigHarness::SetUp();
        makeDir("in");
        makeFile("tab", "x");
        makeFile("help file.txt", "x");
    }
};

// A string keeps its inner blanks. Quotes are stripped only when closed, so an unclosed one stays
// in the value. Paths gain a trailing slash, except that the pass-through value PassThrough is
// stored as written. Variables are substituted before the path is checked. A file value ends at
// the first blank unless quoted, and later words are ignored.
TEST_F(TextValues, AcceptedValuesAreStored) {
    const StoredCase cases[] = {
        {"string", "Sysop John  Doe", [](auto& c) { return text(c.sysop); }, "John  Doe"},
        {"quoted string", "Origin \"My BBS\"", [](auto& c) { return text(c.origin); }, "My BBS"},
        {"quoted string", "origin \"half", [](auto& c) { return text(c.origin); }, "\"half"},
        {"path", "inbound @D/in/", [](auto& c) { return text(c.inbound); }, "@D/in/"},
        {"path", "InBound @D/in", [](auto& c) { return text(c.inbound); }, "@D/in/"},
        {"pass-through path", "fileareabasedir PassThrough",
         [](auto& c) { return text(c.fileAreaBaseDir); }, "PassThrough"},
        {"pass-through path", "passfileareadir @D/in",
         [](auto& c) { return text(c.passFileAreaDir); }, "@D/in/"},
        {"message base path", "set sub=in\nmsgbasedir @D/[sub]",
         [](auto& c) { return text(c.msgBaseDir); }, "@D/in/"},
        {"file", "areafixhelp \"@D/help file.txt\" more",
         [](auto& c) { return text(c.areafixHelp); }, "@D/help file.txt"},
        {"file", "intab @D/tab extra", [](auto& c) { return text(c.intab); }, "@D/tab"},
    };
    expectStored(cases);
}

TEST_F(TextValues, RefusedValuesAreReportedWithTheirCodes) {
    const RefusedCase cases[] = {
        {"string", "Sysop", "Line 1: There is a parameter missing after Sysop!\n@1error 1 in: Sysop\n"},
        {"quoted string", "origin",
         "Line 1: There is a parameter missing after origin!\n@1error 1 in: origin\n"},
        {"path", "inbound", "@1There is a path missing after inbound!\n@1error 1 in: inbound\n"},
        {"path", "inbound @D/nope", "@1Path @D/nope/ not found!\n@1error 1 in: inbound @D/nope\n"},
        {"path", "inbound @D/in\nINBOUND @D/in/",
         "@2Duplicate path!\n@2error 1 in: INBOUND @D/in/\n"},
        {"pass-through path", "passfileareadir @D/nope",
         "@1Path @D/nope/ not found!\n@1error 1 in: passfileareadir @D/nope\n"},
        {"message base path", "msgbasedir @D/nope/",
         "@1Path @D/nope/ not found!\n@1error 1 in: msgbasedir @D/nope/\n"},
        {"file", "intab @D/none",
         "@1File not found or no permission: @D/none!\n@1error 2 in: intab @D/none\n"},
        {"file", "outtab @D/in",
         "@1File not found or no permission: @D/in!\n@1error 2 in: outtab @D/in\n"},
        {"file", "IntAb", "@1Parameter missing after IntAb!\n@1error 1 in: IntAb\n"},
        {"file", "intab @D/tab\nintab @D/tab", "@2Duplicate file name!\n@2error 1 in: intab @D/tab\n"},
    };
    expectRefused(cases);
}

// readBoxPathValue does not check that the directory exists, and it writes both the field and the
// slot. Once the slot holds a value, a second call prints Duplicate path and returns 1.
TEST_F(TextValues, BoxPathNeedsNoExistingDirectory) {
    std::optional<std::string> field, slot;
    auto box = [&](const char* value) {
        return readBoxPathValue(KeywordValue{"Keyword", value, reading()}, field, &slot);
    };
    EXPECT_EQ(box("/no/such/dir/"), 0);
    EXPECT_EQ(field, "/no/such/dir/");
    EXPECT_EQ(slot, "/no/such/dir/");
    int code = 0;
    EXPECT_EQ(printed([&] { code = box("/x"); }),
              "\"\", line 0: Duplicate path!\n");
    EXPECT_EQ(code, 1);
}

// A field that already holds a value can still be set once while the slot is empty, and the slash
// is added. The repeat is refused and the field is left as it was, so the duplicate check looks at
// the slot.
TEST_F(TextValues, InheritedPathMayBeGivenOnceMore) {
    std::optional<std::string> field = "/from/defaults/", slot;
    auto box = [&](const char* value) {
        return readBoxPathValue(KeywordValue{"Keyword", value, reading()}, field, &slot);
    };
    EXPECT_EQ(box("/own"), 0);
    EXPECT_EQ(field, "/own/");
    int code = 0;
    printed([&] { code = box("/again"); });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(field, "/own/");
}

}  // namespace
