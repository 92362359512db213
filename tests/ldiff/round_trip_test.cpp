// ldiff's nodediff, applied by the real lpatch, gives the new list byte for byte (as lpatch
// writes every list: ending with one end mark): for the cases each decision is about, for
// random pairs of lists, and for generated weekly issues, where it is never larger than the
// generator's own nodediff.
#include <gtest/gtest.h>

#include <random>

#include "tests/support/nodelist_maker.h"
#include "tests/ldiff/ldiff_fixture.h"
#include "tests/ldiff/random_edits.h"

using namespace ldiff_fixture;

namespace {

void expectRoundTrip(const std::string& oldList, const std::string& newList) {
    RoundTrip r = roundTrip(oldList, newList);
    EXPECT_EQ(r.made.exitCode, 0) << r.made.err;
    EXPECT_EQ(r.made.err, "");
    EXPECT_EQ(r.diff.substr(0, oldList.find('\n') + 1), oldList.substr(0, oldList.find('\n') + 1));
    EXPECT_EQ(r.applied.exitCode, 0) << r.applied.err;
    EXPECT_TRUE(r.result == patchedForm(newList)) << "lpatch made:\n" << r.result << "\nexpected:\n"
                                                  << patchedForm(newList) << "\nnodediff:\n" << r.diff;
}

std::string lines(std::initializer_list<std::string> texts, const std::string& lineEnd = "\r\n") {
    std::string s;
    for (const std::string& text : texts) s += text + lineEnd;
    return s;
}

struct EdgeCase {
    const char* name;
    std::string oldList;
    std::string newList;
};

TEST(LdiffRoundTrip, EdgeCases) {
    const std::string body = nodelist_fixture::bodyLines(1, 5);
    const std::string longLine(10000, 'x');
    const std::string noCrcHeader = ";A Friday, September 17, 2021 -- Day number 260\r\n";
    const EdgeCase cases[] = {
        {"no body lines before", listWith(253, ""), listWith(260, body)},
        {"no body lines after", listWith(253, body), listWith(260, "")},
        {"one line each", listWith(253, "a\r\n"), listWith(260, "b\r\n")},
        // lpatch ends every list with the mark: the new list may have none...
        {"new list without end mark", listWith(253, body), listWith(260, body + "Added\r\n", "")},
        // ...or bytes after it (transfer padding): they are not part of the list.
        {"new list padded after its mark", listWith(253, body), listWith(260, body, "\x1A\x1A\x1Ajunk")},
        // An old last line without line end can never be copied (lpatch would read past it).
        {"old last line without line end", listWith(253, body + "open end"), listWith(260, body + "open end\r\n")},
        {"old list with lines after its mark", listWith(253, body, "\x1A" + body), listWith(260, body + body)},
        {"old list without end mark", listWith(253, body, ""), listWith(260, body)},
        {"line feeds only", listWith(253, lines({"1", "2", "3"}, "\n"), "\x1A", "\n"),
         listWith(260, lines({"1", "3", "4"}, "\n"), "\x1A", "\n")},
        {"mixed line ends are different lines", listWith(253, "a\r\nb\nc\r\n"), listWith(260, "a\nb\r\nc\r\n")},
        // Added lines are data, however they begin: lpatch reads only command lines as commands.
        {"added lines that look like commands or end them", listWith(253, body),
         listWith(260, lines({"A5", "C1", "D0", "", std::string("\0 starts with NUL", 17), "x\0y"}) + body)},
        {"lines longer than lpatch's pieces", listWith(253, lines({std::string(127, 'p'), longLine})),
         listWith(260, lines({std::string(126, 'p'), std::string(128, 'p'), longLine, longLine + "!"}))},
        {"a header longer than lpatch's pieces", listWith(253, body),
         ";A " + longLine + " -- Day number 260\r\n" + body + "\x1A"},
        // Equal first lines (no CRC, same day) are copied like any other line.
        {"header copied", noCrcHeader + body + "\x1A", noCrcHeader + "Added\r\n" + body + "\x1A"},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectRoundTrip(c.oldList, c.newList);
    }
}

/// Random body lines of the kinds a list may hold: many repeats, long lines, NUL bytes, lines that
/// look like commands; with one line end for the list or a mix.
class LineMaker {
public:
    LineMaker(std::mt19937& random, bool mixedEnds, std::string lineEnd)
        : random_(random), mixed_(mixedEnds), lineEnd_(std::move(lineEnd)) {}

    std::size_t below(std::size_t bound) { return random_edits::below(random_, bound); }

    std::string line() {
        std::string text;
        switch (below(10)) {
            case 0: text = std::string(100 + below(400), static_cast<char>('a' + below(26))); break;
            case 1: text = std::string(1, '\0') + "Zone," + std::to_string(below(5)); break;
            case 2: text = "Host," + std::to_string(below(5)) + std::string(1, '\0') + "x"; break;
            case 3: text = std::string(1, "ACD"[below(3)]) + std::to_string(below(3)); break;
            case 4: text = below(2) ? "" : ";S"; break;
            default:
                text = "," + std::to_string(below(60)) + ",Node_" + std::to_string(below(60)) +
                       ",Town,Sysop,-Unpublished-,300";
        }
        return text + (mixed_ && below(4) == 0 ? (lineEnd_ == "\n" ? "\r\n" : "\n") : lineEnd_);
    }

private:
    std::mt19937& random_;
    bool mixed_;
    std::string lineEnd_;
};

TEST(LdiffRoundTrip, RandomPairsOfLists) {
    std::mt19937 random(1616);
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string lineEnd = round % 3 == 0 ? "\n" : "\r\n";
        LineMaker make(random, round % 5 == 0, lineEnd);
        std::size_t size = round % 7 == 0 ? make.below(3) : round % 11 == 0 ? 300 : make.below(60);
        std::vector<std::string> oldBody;
        for (std::size_t i = 0; i < size; ++i) oldBody.push_back(make.line());
        std::vector<std::string> newBody = random_edits::edited(random, oldBody, [&] { return make.line(); });
        std::string oldText, newText;
        for (const std::string& line : oldBody) oldText += line;
        for (const std::string& line : newBody) newText += line;
        if (make.below(4) == 0) oldText += "last line without line end";
        const char* oldTails[] = {"\x1A", "", "\x1A" "after the mark\r\n"};
        const char* newTails[] = {"\x1A", "", "\x1A\x1A"};
        expectRoundTrip(listWith(253, oldText, oldTails[make.below(3)], lineEnd),
                        listWith(260, newText, newTails[make.below(3)], lineEnd));
    }
}

TEST(LdiffRoundTrip, GeneratedWeeklyIssuesNeverLargerThanTheGeneratorsDiff) {
    std::string list = nodelist_maker::makeNodelist("Weekly", 2459468, nodelist_maker::makeBody(5, 800));
    for (std::uint32_t week = 1; week <= 4; ++week) {
        SCOPED_TRACE("week " + std::to_string(week));
        // Days 253 and 260 of 2021, as the round trip names the lists.
        nodelist_maker::Issue issue =
            nodelist_maker::nextIssue(list, "Weekly", 2459468 + 7, week, week == 4 ? 400 : 10 * week);
        RoundTrip r = roundTrip(list, issue.list);
        EXPECT_EQ(r.made.exitCode, 0) << r.made.err;
        EXPECT_EQ(r.applied.exitCode, 0) << r.applied.err;
        EXPECT_TRUE(r.result == issue.list);
        EXPECT_LE(r.diff.size(), issue.diff.size());
    }
}

}  // namespace
