// The archiver statements: pack and unpack definitions and the packer of a link.

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

using ArchiverStatements = ConfigHarness;

// The template is either quoted or a single word, and words after the match code are ignored. The
// offset accepts a sign and is decimal, hex after 0x or octal after a leading 0: 0x10 is 16 and
// -010 is -8. Each '?' in the match code is a nibble with mask 0, so "1a0?" gives match 1A 00 and
// mask FF F0.
TEST_F(ArchiverStatements, UnpackReadsTemplateOffsetAndSignature) {
    ConfigRun r = dispatchLines(
        "unpack \"unzip -o $a -d $p\" 0 504B0304\n"
        "Unpack arc_x$a\t-2  1a0?  ignored words\n"
        "unpack \"7z x $a\"   0x10 ?F\n"
        "unpack x$a -010 504b\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(r.error);
    const auto& u = r.config->unpacks;
    ASSERT_EQ(u.size(), 4u);
    EXPECT_EQ(u[0].call, "unzip -o $a -d $p");
    EXPECT_EQ(u[0].offset, 0);
    EXPECT_EQ(u[0].matchCode, (std::vector<std::uint8_t>{0x50, 0x4B, 0x03, 0x04}));
    EXPECT_EQ(u[0].mask, (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(u[0].codeSize(), 4u);
    EXPECT_EQ(u[1].call, "arc_x$a");
    EXPECT_EQ(u[1].offset, -2);
    EXPECT_EQ(u[1].matchCode, (std::vector<std::uint8_t>{0x1A, 0x00}));
    EXPECT_EQ(u[1].mask, (std::vector<std::uint8_t>{0xFF, 0xF0}));
    EXPECT_EQ(u[2].offset, 16);
    EXPECT_EQ(u[2].matchCode, (std::vector<std::uint8_t>{0x0F}));
    // "?F" gives match 0F and mask 0F, because only the low nibble is checked.
    EXPECT_EQ(u[2].mask, (std::vector<std::uint8_t>{0x0F}));
    EXPECT_EQ(u[3].offset, -8);  // octal after a leading 0
    EXPECT_EQ(u[3].matchCode, (std::vector<std::uint8_t>{0x50, 0x4B}));  // case is folded
}

// Each fault prints its message, if any, then "error N in:" with the line as written, so "PACK"
// stays in upper case. The offset 99999999999 is refused as a wrong number, and an odd count of
// hex digits is not byte-aligned.
TEST_F(ArchiverStatements, PackAndUnpackFaults) {
    struct Case {
        const char* line;
        const char* message;  // nullptr: only the "error" line
        int code;
    } cases[] = {
        {"pack", "Parameter missing after pack!", 1},
        {"pack zip", "Parameter missing after pack!", 1},
        {"pack zip zip -9 $f", "$a missing in pack statement pack!", 2},
        {"PACK zip zip -9 $a", "$f missing in pack statement PACK!", 2},
        {"unpack", "Parameter missing after unpack!", 1},
        {"unpack \"unzip $f\" 0 504B", "$a missing in unpack statement unpack!", 2},
        {"unpack \"unzip $a\"", "offset or match code missing in unpack statement unpack!", 1},
        {"unpack unzip$a 0", "offset or match code missing in unpack statement unpack!", 1},
        {"unpack unzip$a 12k 504B", "Number is wrong for offset in unpack!", 1},
        {"unpack unzip$a 0x 504B", "Number is wrong for offset in unpack!", 1},
        {"unpack unzip$a 99999999999 504B", "Number is wrong for offset in unpack!", 1},
        {"unpack unzip$a 0 504", "matchCode must be byte-aligned in unpack statement unpack!", 1},
        {"unpack unzip$a 0 50G4", "matchCode can't contain G in in unpack statement unpack!", 1},
        {"unpack unzip$a 0 5X0", "matchCode can't contain X in in unpack statement unpack!", 1},
    };
    for (const Case& c : cases) {
        ConfigRun r = dispatchLines(std::string(c.line) + "\n");
        std::string expected;
        if (c.message) expected = at(1) + c.message + "\n";
        expected += at(1) + "error " + std::to_string(c.code) + " in: " + c.line + "\n";
        EXPECT_EQ(r.out, expected) << c.line;
        EXPECT_TRUE(r.error) << c.line;
    }
}

TEST_F(ArchiverStatements, PackKeepsNameAndTemplate) {
    // The name is the first word. The template is the rest of the line after any blanks, tab
    // included.
    ConfigRun r = dispatchLines("pack zip \t zip -9 -j -q $a $f\npack arj arj a -e $a $f\n");
    EXPECT_EQ(r.out, "");
    ASSERT_EQ(r.config->packs.size(), 2u);
    EXPECT_EQ(r.config->packs[0].name, "zip");
    EXPECT_EQ(r.config->packs[0].call, "zip -9 -j -q $a $f");
    EXPECT_EQ(r.config->packs[1].name, "arj");
    // A refused template still leaves its record behind (the configuration is refused anyway).
    r = dispatchLines("pack zip zip $f\n");
    EXPECT_EQ(r.config->packs.size(), 1u);
}

TEST_F(ArchiverStatements, PackerChoosesAPackDefinitionOfTheLastLink) {
    // The first packer comes before any pack definition, so it fails with code 2. The second
    // matches "zip" regardless of case, and the last link gets index 1. links[0] keeps no packer.
    ConfigRun r = dispatchLines(
        "packer ZIP\n"
        "pack arj arj a $a $f\n"
        "pack zip zip $a $f\n"
        "packer ZIP\n",
        2);
    EXPECT_EQ(r.out, at(1) + "Packer ZIP not found for packer statement!\n" + at(1) +
                         "error 2 in: packer ZIP\n");
    EXPECT_EQ(r.config->links[0].packer, std::nullopt);
    EXPECT_EQ(r.config->links[1].packer, 1u);

    r = dispatchLines("pack zip zip $a $f\npacker zip\nPacker NONE\npacker\n", 1);
    EXPECT_EQ(r.config->links[0].packer, std::nullopt);
    EXPECT_EQ(r.out, at(4) + "Parameter missing after packer!\n" + at(4) + "error 1 in: packer\n");
}

TEST_F(ArchiverStatements, PackerInTheLinkDefaultsIsEveryLaterLinksPacker) {
    // The linkdefaults packer Zip (index 1) is copied into each later link. Link B overrides it
    // with none, and link C with arj (index 0).
    ConfigRun r = load("pack arj arj a $a $f\npack zip zip $a $f\nlinkdefaults\npacker Zip\n"
                       "linkdefaults end\nlink A\nlink B\npacker none\nlink C\npacker arj\n");
    ASSERT_NE(r.config, nullptr) << r.out;
    EXPECT_EQ(r.config->links[0].packer, 1u);
    EXPECT_EQ(r.config->links[1].packer, std::nullopt);
    EXPECT_EQ(r.config->links[2].packer, 0u);
    EXPECT_EQ(r.config->linkDefaults->packer, 1u);
}

// packer before any link fails its scope check and ends the run with 78.
TEST_F(ArchiverStatements, PackerWithoutALinkEndsTheProgram) {
    ConfigRun r = dispatchLines("packer none\n");
    EXPECT_EQ(r.out, at(1) + "You must define a link first before you use packer!\n");
    EXPECT_EQ(r.exitStatus, 78);
}

}  // namespace
