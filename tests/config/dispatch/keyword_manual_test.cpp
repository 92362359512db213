// The statement list of meshrc(5): made from the keyword table, and the page holds exactly it.

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>

#include "config/dispatch/keyword_manual.h"
#include "tests/support/test_support.h"

namespace {

// The page as the source tree holds it: meshrc.5, or the template it is made from.
std::string meshrcPage() {
    // Prefers the generated meshrc.5 and falls back to its meshrc.5.in template.
    std::string page = testing_support::sourceDir() + "/man/meshrc.5";
    if (!testing_support::exists(page)) page += ".in";
    return page;
}

// The keywords a rendered list names: the word after each .TP line.
std::set<std::string> keywordsListed(const std::string& list) {
    std::set<std::string> names;
    std::istringstream lines(list);
    std::string line;
    bool afterTp = false;
    while (std::getline(lines, line)) {
        if (afterTp) {
            // Skips the macro word. For example, ".BI \"alpha \" \"[on|off]\"" leaves "\"alpha
            // ...", and ".B gamma" leaves "gamma". A line without a blank has find return npos,
            // and npos + 1 wraps to 0, so the whole line is kept.
            std::string rest = line.substr(line.find(' ') + 1);
            if (!rest.empty() && rest[0] == '"') rest.erase(0, 1);
            // After an opening quote is dropped, the name ends at the first blank or quote, so
            // "\"alpha \"" gives "alpha".
            names.insert(rest.substr(0, rest.find_first_of(" \"")));
        }
        // Only the line directly after a .TP is taken as a name line.
        afterTp = line == ".TP";
    }
    return names;
}

// The rendered list must match the page text exactly. Name differences are worked out only to
// explain a mismatch. A mismatch in which the names agree, such as an edited description, still
// fails, just without either list.
TEST(KeywordManual, MeshrcPageListsExactlyTheTable) {
    std::string path = meshrcPage();
    std::optional<std::string> page = testing_support::readFile(path);
    ASSERT_TRUE(page) << path;
    std::optional<std::string> listed = statementListOf(*page);
    ASSERT_TRUE(listed) << path << " lacks the statement list's marker lines";
    std::string expected = renderStatementList(keywordTable());
    if (*listed == expected) return;

    std::set<std::string> inPage = keywordsListed(*listed), inTable;
    for (const KeywordEntry& entry : keywordTable()) inTable.insert(entry.name);
    std::string missing, extra;
    for (const std::string& name : inTable)
        if (!inPage.count(name)) missing += " " + name;
    for (const std::string& name : inPage)
        if (!inTable.count(name)) extra += " " + name;
    ADD_FAILURE() << path << " does not hold the statement list the keyword table makes"
                  << (missing.empty() ? "" : "; not documented:" + missing)
                  << (extra.empty() ? "" : "; documented but not in the table:" + extra)
                  << ". Run: cmake --build <build dir> --target meshrc_statements";
}

// Every description and default fits on one line. Every description starts with a capital letter
// and ends with a period.
TEST(KeywordManual, EveryRowHasAOneLineDescriptionAndAValueForm) {
    for (const KeywordEntry& entry : keywordTable()) {
        std::string description = entry.description, defaultValue = entry.defaultValue;
        EXPECT_EQ(description.find('\n'), std::string::npos) << entry.name;
        EXPECT_EQ(defaultValue.find('\n'), std::string::npos) << entry.name;
        EXPECT_EQ(description.back(), '.') << entry.name;
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(description[0]))) << entry.name;
        // Only carbondelete takes no value; statements without a handler show none.
        bool takesNoValue = entry.handler == nullptr || std::string(entry.name) == "carbondelete";
        EXPECT_EQ(valueFormOf(entry).empty(), takesNoValue) << entry.name;
    }
}

// Returns 0, so the rows of the rendering table count as having a handler.
int storesNothing(StatementContext&) { return 0; }

// In roff, a backslash is written as \e, each hyphen as \-, and a line that starts with a dot gets
// \& in front so it is not read as a request. alpha takes its value form from its Boolean kind,
// and beta gives its own. gamma has no handler, so it gets only a .B line and no Default line.
TEST(KeywordManual, RendersRoffAndReplacesOnlyTheMarkedPart) {
    static constexpr KeywordEntry table[] = {
        {"alpha", ValueKind::Boolean, Scope::Global, storesNothing, "off",
         "Reads C:\\x with -d."},
        {"beta", ValueKind::OwnRules, Scope::Link, storesNothing,
         ValueForm{"name [-x]"}, "the first-one", ".dot first."},
        {"gamma", ValueKind::None, Scope::Global, nullptr, "none", "Not supported."},
    };
    std::string list = renderStatementList(table);
    EXPECT_EQ(list,
              ".TP\n.BI \"alpha \" \"[on|off]\"\nReads C:\\ex with \\-d.\n.br\nDefault: off\n"
              ".TP\n.BI \"beta \" \"name [\\-x]\"\n\\&.dot first.\n.br\nDefault: the first\\-one\n"
              ".TP\n.B gamma\nNot supported.\n");
    EXPECT_EQ(keywordsListed(list), (std::set<std::string>{"alpha", "beta", "gamma"}));

    // withStatementList replaces only the text between the begin and end markers and keeps both
    // markers. When the markers are reversed or missing, withStatementList and statementListOf
    // both give nullopt.
    std::string page = "head\n.\\\" statements: begin\nold\n.\\\" statements: end\ntail\n";
    EXPECT_EQ(withStatementList(page, "new\n"),
              "head\n.\\\" statements: begin\nnew\n.\\\" statements: end\ntail\n");
    EXPECT_EQ(statementListOf(page), "old\n");
    EXPECT_EQ(withStatementList("head\n.\\\" statements: end\n.\\\" statements: begin\n", "x"), std::nullopt);
    EXPECT_EQ(statementListOf("no markers\n"), std::nullopt);
}

}  // namespace
