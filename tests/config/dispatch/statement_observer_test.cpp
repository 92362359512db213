// What a load tells its observer: each statement as its handler sees it, with its file, line and
// scope record, and where included files begin and end.

#include "config/dispatch/statement_observer.h"

#include <gtest/gtest.h>

#include "config/loading.h"
#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

// Writes each event as one line of text.
class RecordingObserver : public StatementObserver {
public:
    // One line per event, in the order the load reported them.
    std::vector<std::string> events;

    // The record shown is the link, or "?" for an unnamed link, then the nodelist, or nothing. The
    // file name is cut after its last '/'. A statement without a value shows <absent>.
    void statementStarts(const StatementContext& statement, const KeywordEntry& entry) override {
        std::string target = statement.link ? " link " + statement.link->name.value_or("?")
                             : statement.nodelist ? " nodelist " + statement.nodelist->name
                                                  : "";
        events.push_back(statement.reading.fileName.substr(statement.reading.fileName.rfind('/') + 1) +
                         ":" + std::to_string(statement.reading.lineCount) + " " + entry.name + " [" +
                         statement.value.value_or("<absent>") + "]" + target);
    }
    // Only handlers that return a nonzero code leave an event.
    void statementEnded(const StatementContext&, const KeywordEntry& entry, int code) override {
        if (code != 0) events.push_back(std::string(entry.name) + " failed");
    }
    // Records where the include sits, plus the comment character, the open-condition count and X
    // as the included file starts.
    void fileIncluded(const IncludedFileState& state) override {
        events.push_back("open " + state.name.substr(state.name.rfind('/') + 1) + " from " +
                         state.includerName.substr(state.includerName.rfind('/') + 1) + ":" +
                         std::to_string(state.includeLine) + " comment " +
                         state.commentChar + " conditions " + std::to_string(state.openConditions) +
                         " X=" + state.variables.value("X").value_or("-"));
    }
    void includedFileEnded(const IncludedFileState& state) override {
        events.push_back("end " + state.name.substr(state.name.rfind('/') + 1) + " comment " +
                         state.commentChar + " conditions " + std::to_string(state.openConditions));
    }
};

using StatementObserverTest = ConfigHarness;

// set, if, endif and include lines make no statement event. "sysop" already sees X substituted.
// The include sits inside one open if, and the file adds a second if and a new comment character,
// so it ends with ';' and 2 conditions. "Aka" reaches the observer as "aka", with its blanks and
// comment removed. defaultzone carries nodelist N and no link, even though link Hub came before
// it.
TEST_F(StatementObserverTest, SeesEachStatementAsItsHandlerDoesAndEachIncludedFile) {
    makeFile("links.inc", "link Hub\n  Aka 2:5020/1   # a comment\nif 1==1\ncommentchar ;\n");
    makeFile("config", "set X=one\nsysop [X]\nif [X]==one\ninclude @D/links.inc\nendif\nendif\n"
                       "nodelist N\ndefaultzone 2\ntossingext\n");
    RecordingObserver observer;
    CapturedOutput output;
    ConfigLoadResult result = loadConfigWithStatus(file("config"), &observer);
    output.stop();
    ASSERT_TRUE(result.config) << output.out() << output.err();
    EXPECT_EQ(observer.events,
              (std::vector<std::string>{
                  "config:2 sysop [one]",
                  "open links.inc from config:4 comment # conditions 1 X=one",
                  "links.inc:1 link [Hub]",
                  "links.inc:2 aka [2:5020/1] link Hub",
                  "end links.inc comment ; conditions 2",
                  "config:7 nodelist [N]",
                  "config:8 defaultzone [2] nodelist N",
                  "config:9 tossingext [<absent>]",
              }));
}

}  // namespace
