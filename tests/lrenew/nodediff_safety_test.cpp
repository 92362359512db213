// No nodediff can cost the current list: whatever a nodediff makes, the list is either replaced by
// a list that states a CRC it passes, is dated later than the old one and not in the future, and
// carries the nodediff's day number; or it is left exactly as it was. Checked on the attacks
// seen (a list dated a year earlier, a header the updater cannot date, a command line longer
// than the differ reads at once, a list without a CRC) and on random nodediffs.

#include <gtest/gtest.h>

#include "tests/support/nodelist_maker.h"
#include "helpers/env.h"
#include "nodelist/header_date.h"
#include "nodelist/nodelist_header.h"
#include "src/lrenew/nodelist_discovery.h"
#include "tests/support/updater_scene.h"

namespace {

using nodelist_maker::Random;
using testing_support::readFile;
using updater_scene::Scene;

// A nodediff that replaces every line of `oldList` by `newList` (its header included).
std::string replacingDiff(const std::string& oldList, const std::string& newList) {
    std::vector<std::string> oldBody = nodelist_maker::bodyOf(oldList), newBody = nodelist_maker::bodyOf(newList);
    std::string diff = nodelist_maker::firstLine(oldList) + "D" + std::to_string(oldBody.size() + 1) + "\r\nA" +
                       std::to_string(newBody.size() + 1) + "\r\n" + nodelist_maker::firstLine(newList);
    for (const std::string& line : newBody) diff += line;
    return diff;
}

// A list of `body` under a header written by hand.
std::string listWithHeader(const std::string& header, const std::string& body) { return header + body + "\x1A"; }

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
}

std::string crcText(const std::string& body) { return std::to_string(nodelist_maker::bodyCrc(body)); }

// What the nodelist directory holds after a run that started from `oldName` holding `oldList`,
// judged by the promise: the list as it was, or one good successor of it alone.
void expectKeptOrReplacedByAGoodList(const Scene& s, const std::string& oldName, const std::string& oldList,
                                     std::int32_t oldDate, const std::string& diffDay) {
    std::vector<std::string> lists;
    for (const std::string& name : s.nodelistFiles())
        if (name != "lrenew.tmp") lists.push_back(name);
    ASSERT_EQ(lists.size(), 1u) << s.log();
    if (lists[0] == oldName) {
        EXPECT_EQ(readFile(s.nodelistDir + oldName), oldList) << s.log();
        return;
    }
    std::string path = s.nodelistDir + lists[0];
    EXPECT_EQ(lists[0], "NODELIST." + diffDay);
    int fd = env().openFile(path, OpenMode::Read);
    ASSERT_GE(fd, 0);
    ListCrcCheck crc = checkListCrc(fd);
    env().closeFile(fd);
    EXPECT_TRUE(crc.hasCrc && crc.passes()) << lists[0];
    std::int32_t date = read_header_date(path);
    EXPECT_GT(date, oldDate) << lists[0];
    EXPECT_LE(date, s.today + 14) << lists[0];
}

TEST(NodediffSafety, AttacksSeenLeaveTheListAsItWas) {
    Scene s;
    std::int32_t old = s.today - 7;
    std::string oldName = "NODELIST." + Scene::ext(old), diffName = "NODEDIFF." + Scene::ext(s.today);
    std::string oldList = Scene::list(old);
    std::string body = joined(nodelist_maker::bodyOf(Scene::list(s.today, 8)));
    struct Case {
        const char* name;
        std::string diff;
        const char* logged;
    };
    int year = daycount_to_date(s.today).year;
    std::int32_t yearEarlier = date_to_daycount(year - 1, 0, dayOfYear(s.today));
    std::int32_t farAhead = date_to_daycount(2099, 0, dayOfYear(s.today));
    std::string withoutCrc = nodelist_maker::headerLine("Test", s.today, 0);
    withoutCrc = withoutCrc.substr(0, withoutCrc.rfind(':') + 1) + "\r\n";
    for (const Case& c : {
             Case{"dated a year earlier",
                  replacingDiff(oldList, listWithHeader(nodelist_maker::headerLine("Test", yearEarlier,
                                                                                   nodelist_maker::bodyCrc(body)),
                                                        body)),
                  "makes a list dated "},
             Case{"a header the updater cannot date",
                  replacingDiff(oldList, listWithHeader(";A Test Nodelist 2026 - Day number " + Scene::ext(s.today) +
                                                            " : " + crcText(body) + "\r\n",
                                                        body)),
                  "makes a list whose header gives no date"},
             Case{"a command line longer than the differ reads at once",
                  nodelist_maker::firstLine(oldList) + "D61\r\nA1" + std::string(61, ' ') +
                      nodelist_maker::headerLine("Test", farAhead, nodelist_maker::bodyCrc(body)) + "A60\r\n" + body,
                  "would install a list dated 2099-"},
             Case{"no CRC stated", replacingDiff(oldList, listWithHeader(withoutCrc, body)),
                  "makes a list whose header states no CRC"}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(s.nodelistDir);
        std::filesystem::create_directory(s.nodelistDir);
        Scene::put(s.nodelistDir, oldName, oldList);
        Scene::put(s.inboundDir, diffName, c.diff);
        s.configure("nodelist NODELIST\n" + s.diffUpdateLine());

        auto r = s.run();

        EXPECT_EQ(r.exitCode, 8) << s.log();
        EXPECT_NE(s.log().find(c.logged), std::string::npos) << s.log();
        EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{oldName}) << s.log();
        EXPECT_EQ(readFile(s.nodelistDir + oldName), oldList);
    }
}

// Random nodediffs: the week's real one, its new header given random dates, CRCs and forms, long
// command lines, flipped bytes and cuts; whatever each makes, the promise holds.
TEST(NodediffSafety, AnyNodediffKeepsTheListOrReplacesItByAGoodOne) {
    Scene s;
    std::int32_t old = s.today - 7;
    std::string oldName = "NODELIST." + Scene::ext(old), diffName = "NODEDIFF." + Scene::ext(s.today);
    std::string oldList = Scene::list(old);
    nodelist_maker::Issue next = nodelist_maker::nextIssue(oldList, "Test", s.today, 17, 5);
    std::string body = joined(nodelist_maker::bodyOf(next.list));
    s.configure("nodelist NODELIST\n" + s.diffUpdateLine());
    Random random(2026);
    int replaced = 0;
    const int cases = 120;
    for (int n = 0; n < cases; ++n) {
        std::string diff;
        // Mostly the day number the nodediff's name gives (other ones the differ refuses itself).
        std::int32_t date = s.today;
        int year = daycount_to_date(s.today).year;
        switch (random.below(5)) {
            case 0: date = date_to_daycount(year - 80 + int(random.below(160)), 0, dayOfYear(s.today)); break;
            case 1: date = s.today + static_cast<std::int32_t>(random.below(60)) - 30; break;
            case 2: date = date_to_daycount(1980 + int(random.below(120)), 0, 1 + int(random.below(366))); break;
            default: break;
        }
        std::string crc = random.below(5) == 0 ? std::to_string(random.below(70000)) : crcText(body);
        std::string header = nodelist_maker::headerLine("Test", date, 0);
        header = header.substr(0, header.rfind(':') + 2) + (random.below(8) == 0 ? "" : crc) + "\r\n";
        switch (random.below(5)) {
            case 0: diff = next.diff; break;
            case 1: diff = replacingDiff(oldList, listWithHeader(header, body)); break;
            case 2:  // the new header behind a command line padded to the differ's reading width and beyond
                diff = nodelist_maker::firstLine(oldList) + "D61\r\nA1" + std::string(55 + random.below(12), ' ') + header +
                       "A" + std::to_string(nodelist_maker::bodyOf(next.list).size()) + "\r\n" + body;
                break;
            default: diff = replacingDiff(oldList, listWithHeader(header, body)); break;
        }
        for (std::uint32_t flips = random.below(4) == 0 ? 1 + random.below(2) : 0; flips > 0; --flips) {
            std::size_t at = random.below(static_cast<std::uint32_t>(diff.size()));
            diff[at] = static_cast<char>(random.below(256));
        }
        if (random.below(8) == 0) diff.resize(random.below(static_cast<std::uint32_t>(diff.size())));
        SCOPED_TRACE("case " + std::to_string(n));
        std::filesystem::remove_all(s.nodelistDir);
        std::filesystem::create_directory(s.nodelistDir);
        Scene::put(s.nodelistDir, oldName, oldList);
        Scene::put(s.inboundDir, diffName, diff);

        s.run();

        expectKeptOrReplacedByAGoodList(s, oldName, oldList, old, Scene::ext(s.today));
        if (!s.nodelistFiles().empty() && s.nodelistFiles()[0] != oldName) ++replaced;
    }
    // Both kinds of ending were met, or the cases proved little.
    EXPECT_GT(replaced, cases / 10);
    EXPECT_LT(replaced, cases * 9 / 10);
}

}  // namespace
