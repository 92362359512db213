// The keyword table, its lookup and the dispatcher's handling of unknown and pending keywords.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "config/keyword_table.h"
#include "helpers/text.h"
#include "tests/config/config_expect.h"

using namespace testing_support;

namespace {

// These eleven names are the entries with neither a handler nor a value kind. The tests below
// require exactly them to be so and expect the dispatcher to report them as unrecognized.
const std::set<std::string> kWithoutHandler = {
    "filearclist", "fileareaslog", "filedirumask", "filedupelist", "filefileumask", "filelocalpwd",
    "filemaxdupeage", "filenewareaslog", "filepasslist", "longnamelist", "setconsoletitle"};

// Every second letter in upper case.
std::string mixedCase(std::string name) {
    // Only even positions are raised, so "route" becomes "RoUtE".
    for (std::size_t i = 0; i < name.size(); i += 2) name[i] = static_cast<char>(std::toupper(name[i]));
    return name;
}

// A set of 263 distinct ids whose smallest is 0 and largest 262 can only be every number from 0 to
// 262. The order check must pass and print nothing on standard error.
TEST(KeywordTable, HoldsEveryNameOnceInOrderWithDistinctIds) {
    auto table = keywordTable();
    ASSERT_EQ(table.size(), 263u);
    std::set<int> ids;
    for (const KeywordEntry& entry : table) ids.insert(entry.id);
    EXPECT_EQ(ids.size(), 263u);
    EXPECT_EQ(*ids.begin(), 0);
    EXPECT_EQ(*ids.rbegin(), 262);
    CapturedOutput output;
    EXPECT_TRUE(checkKeywordOrder(table));
    output.stop();
    EXPECT_EQ(output.err(), "");
}

TEST(KeywordTable, EveryNameIsFoundWhateverItsCase) {
    int withoutHandler = 0;
    // The lookup must return the address of the table entry itself, not an equal entry elsewhere.
    for (const KeywordEntry& entry : keywordTable()) {
        std::string name = mixedCase(entry.name);
        const KeywordEntry* found = findKeyword(strLower(name));
        ASSERT_EQ(found, &entry) << entry.name;
        EXPECT_EQ(entry.handler == nullptr && entry.kind == ValueKind::None,
                  kWithoutHandler.count(entry.name) == 1)
            << entry.name;
        withoutHandler += entry.kind == ValueKind::None;
    }
    EXPECT_EQ(withoutHandler, 11);
    EXPECT_EQ(findKeyword("nosuchkeyword"), nullptr);
    // "a" sorts before every name and "zzz" after every name, so both ends of the search are
    // exercised.
    EXPECT_EQ(findKeyword("a"), nullptr);
    EXPECT_EQ(findKeyword("zzz"), nullptr);
}

TEST(KeywordTable, TableOutOfOrderWarnsOnceAndIsSearchedLinearly) {
    // "alpha" is the first name that sorts below the one before it, so the warning names it. Once
    // the table is marked unsortable, the lookup still finds "aaa" at the end.
    const KeywordEntry table[] = {{"beta", 0, ValueKind::String, Scope::Global, nullptr},
                                  {"alpha", 1, ValueKind::String, Scope::Global, nullptr},
                                  {"aaa", 2, ValueKind::String, Scope::Global, nullptr}};
    CapturedOutput output;
    bool searchable = checkKeywordOrder(table);
    output.stop();
    EXPECT_FALSE(searchable);
    EXPECT_EQ(output.err(),
              "Warning: Token array is not bsearchable. This will result in a performance\n"
              "penalty. The offending token is: alpha\n");
    EXPECT_EQ(lookupKeyword(table, searchable, "aaa"), &table[2]);
    EXPECT_EQ(lookupKeyword(table, searchable, "gamma"), nullptr);
}

TEST(Dispatch, NamesWithoutHandlerAndUnknownNamesAreUnrecognized) {
    ConfigFixture fixture;
    std::string config, out;
    int line = 0;
    for (const std::string& name : kWithoutHandler) {
        // Names beyond the ninth are skipped, which the set's sorted order makes fixed.
        if (++line > 9) break;  // the expectation markers cover lines 1 to 9
        config += mixedCase(name) + " value\n";
        out += "@" + std::to_string(line) + "unrecognized: " + mixedCase(name) + " value\n";
    }
    expectRefused(fixture, config, out);
    expectRefused(fixture, "setconsoletitle\nNoSuchKeyword  a b\n# comment\nlonGnameList\n",
                  "@1unrecognized: setconsoletitle\n@2unrecognized: NoSuchKeyword  a b\n"
                  "@4unrecognized: lonGnameList\n");
}

TEST(Dispatch, StatementsNotBuiltYetAreUnrecognized) {
    ConfigFixture fixture;
    // In this fixture, echoarea and route lines are reported exactly like unknown names.
    expectRefused(fixture, "echoarea a b\nroute x\n",
                  "@1unrecognized: echoarea a b\n@2unrecognized: route x\n");
}

TEST(Dispatch, ValueIsTheTextAfterTheKeywordAndItsBlanks) {
    ConfigFixture fixture;
    ConfigRun run = fixture.load(
        "  Name \t My   System\nset blank=\"  \"\nlocation[blank]\nsysop\t[blank]\n"
        "set kw=tearline\n[kw] substituted\n[nosuch] x\n");
    ASSERT_EQ(run.config, nullptr);
    EXPECT_EQ(run.out, expand(fixture, "@7unrecognized: [nosuch] x\n"
                                       "Please correct above error(s) first!\n"));
    run = fixture.load("  Name \t My   System\nset blank=\"  \"\nlocation[blank]\nsysop\t[blank]\n"
                       "set kw=tearline\n[kw] substituted\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    EXPECT_EQ(run.config->name, "My   System");
    EXPECT_EQ(run.config->location, "");  // blanks after the delimiter: present and empty
    EXPECT_EQ(run.config->sysop, "");
    EXPECT_EQ(run.config->tearline, "substituted");
}

TEST(StatementLoop, TrimsCutsCommentsAndReplacesHome) {
    ConfigFixture fixture;
    const char* home = std::getenv("HOME");
    std::string savedHome = home ? home : "";
    // HOME is fixed to /h so the expected text does not depend on the machine. It is restored, or
    // unset if it was absent, before any expectation runs.
    setenv("HOME", "/h", 1);
    // The leading \xFE byte, the tab and the blanks are trimmed, and the "#" comment and the
    // trailing \r are cut. The whole comment line and the blank line are skipped. "~/" and a lone
    // "~" become HOME, while "~user" stays as written.
    ConfigRun run = fixture.load("\xFE\t sysop a # comment \r\n# whole line\n   \n"
                                 "~/x\n~\n~user\n");
    if (home) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");
    EXPECT_EQ(run.out, expand(fixture, "@4unrecognized: /h/x\n@5unrecognized: /h\n"
                                       "@6unrecognized: ~user\nPlease correct above error(s) first!\n"));
    // Any refused line makes the load end with status 78.
    EXPECT_EQ(run.exitStatus, 78);
}

}  // namespace
