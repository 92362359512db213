// The keyword table and its lookup.

#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "config/dispatch/keyword_table.h"
#include "helpers/text.h"
#include "tests/support/captured_output.h"

using namespace testing_support;

namespace {

// The eleven names that have no handler. These are also the only rows whose kind is None.
const std::set<std::string> kWithoutHandler = {
    "filearclist", "fileareaslog", "filedirumask", "filedupelist", "filefileumask", "filelocalpwd",
    "filemaxdupeage", "filenewareaslog", "filepasslist", "longnamelist", "setconsoletitle"};

// Every second letter in upper case.
std::string mixedCase(std::string name) {
    // Upper-cases the bytes at even positions, so "sysop" becomes "SySoP".
    for (std::size_t i = 0; i < name.size(); i += 2) name[i] = static_cast<char>(std::toupper(name[i]));
    return name;
}

// The table has exactly 263 rows in order, so checkKeywordOrder accepts it and writes nothing to
// standard error.
TEST(KeywordTable, HoldsEveryNameOnceInOrder) {
    auto table = keywordTable();
    ASSERT_EQ(table.size(), 263u);
    CapturedOutput output;
    EXPECT_TRUE(checkKeywordOrder(table));
    output.stop();
    EXPECT_EQ(output.err(), "");
}

// Every name, mixed in case and then lowered, finds its own row. A row lacks a handler exactly
// when its name is in kWithoutHandler and exactly when its kind is None.
TEST(KeywordTable, EveryNameIsFoundWhateverItsCase) {
    int withoutHandler = 0;
    for (const KeywordEntry& entry : keywordTable()) {
        std::string name = mixedCase(entry.name);
        const KeywordEntry* found = findKeyword(strLower(name));
        ASSERT_EQ(found, &entry) << entry.name;
        EXPECT_EQ(entry.handler == nullptr, kWithoutHandler.count(entry.name) == 1) << entry.name;
        EXPECT_EQ(entry.kind == ValueKind::None, entry.handler == nullptr) << entry.name;
        withoutHandler += entry.kind == ValueKind::None;
    }
    EXPECT_EQ(withoutHandler, 11);
    EXPECT_EQ(findKeyword("nosuchkeyword"), nullptr);
    EXPECT_EQ(findKeyword("a"), nullptr);
    EXPECT_EQ(findKeyword("zzz"), nullptr);
}

// "alpha" is the first entry lower than the one before it, so the warning names it. "aaa" breaks
// the order too, but it draws no second warning. The flag that comes back makes lookupKeyword scan
// linearly, and the scan still finds "aaa".
TEST(KeywordTable, TableOutOfOrderWarnsOnceAndIsSearchedLinearly) {
    const KeywordEntry table[] = {{"beta", ValueKind::String, Scope::Global, nullptr, "none", "B."},
                                  {"alpha", ValueKind::String, Scope::Global, nullptr, "none", "A."},
                                  {"aaa", ValueKind::String, Scope::Global, nullptr, "none", "Aa."}};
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

}  // namespace
