// Binding a value reader to a field: what a link-level statement needs besides its table row.

#include "config/statements/reader_binding.h"

#include <gtest/gtest.h>

#include "config/values/number_values.h"
#include "config/values/text_values.h"
#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

// The record and the statement memory live as long as the test, so a second runOnLink sees what an
// earlier one stored, such as a path already set.
class ReaderBinding : public ConfigHarness {
protected:
    // Runs `handler` for `keyword value` on the record Scope::Link selects in `config`.
    int runOnLink(StatementHandler handler, const char* keyword, const char* value) {
        StatementContext statement(keyword, std::string(value), reading(), config, memory);
        // A nonzero code from choosing the record is returned as is and the handler never runs;
        // with no link it is kStatementStopsReading.
        int code = selectScopeRecord(Scope::Link, statement);
        return code != 0 ? code : handler.run(statement);
    }
    ConfigRecord config;
    StatementMemory memory;
};

// onLink ties a reader to a LinkRecord field and records the reader's kind and Scope::Link, which
// the first test reads back.
constexpr StatementHandler kArcNetmail = onLink<readBooleanValue, &LinkRecord::arcNetmail>;
constexpr StatementHandler kFileBox = onLink<readBoxPathValue, &LinkRecord::fileBox>;

TEST_F(ReaderBinding, ReadsIntoTheLastLinkOrTheOpenLinkDefaults) {
    EXPECT_EQ(kArcNetmail.readerKind, ValueKind::Boolean);
    EXPECT_EQ(kArcNetmail.fieldScope, Scope::Link);
    config.links.resize(2);
    EXPECT_EQ(runOnLink(kArcNetmail, "arcnetmail", "yes"), 0);
    EXPECT_EQ(config.links[0].arcNetmail, 0);
    // With two links, only the last one, index 1, receives the value.
    EXPECT_EQ(config.links[1].arcNetmail, 1);

    config.linkDefaults.emplace();
    EXPECT_EQ(runOnLink(kArcNetmail, "arcnetmail", "on"), 0);
    EXPECT_EQ(config.linkDefaults->arcNetmail, 0) << "a closed block is not the target";
    // An existing linkDefaults is not enough to be the target; once linkDefaultsOpen is set, it
    // takes the value instead of the last link.
    config.linkDefaultsOpen = 1;
    EXPECT_EQ(runOnLink(kArcNetmail, "arcnetmail", "on"), 0);
    EXPECT_EQ(config.linkDefaults->arcNetmail, 1);
    EXPECT_EQ(runOnLink(kArcNetmail, "arcnetmail", "maybe"), 2);
}

TEST_F(ReaderBinding, PathOfALinkIsRememberedInLinkFieldsSet) {
    config.links.resize(1);
    // A value already in the field counts as inherited, so the first filebox replaces it and gains
    // a trailing slash. linkFieldsSet remembers it, so the second filebox is a duplicate with code
    // 1 and leaves the field alone.
    config.links[0].fileBox = "/from/defaults/";
    EXPECT_EQ(runOnLink(kFileBox, "filebox", "/own"), 0);
    EXPECT_EQ(config.links[0].fileBox, "/own/");
    EXPECT_EQ(memory.linkFieldsSet.fileBox, "/own/");
    int code = 0;
    EXPECT_EQ(printed([&] { code = runOnLink(kFileBox, "filebox", "/again"); }),
              "\"\", line 0: Duplicate path!\n");
    EXPECT_EQ(code, 1);
    EXPECT_EQ(config.links[0].fileBox, "/own/");
}

TEST_F(ReaderBinding, WithoutALinkNothingIsRead) {
    int code = 0;
    EXPECT_EQ(printed([&] { code = runOnLink(kArcNetmail, "ArcNetmail", "on"); }),
              "\"\", line 0: You must define a link first before you use ArcNetmail!\n");
    // A missing link stops the reading instead of returning an error code.
    EXPECT_EQ(code, kStatementStopsReading);
}

}  // namespace
