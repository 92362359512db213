// A watched address that the old list held is reported when the new list drops it or marks it Down
// or Hold; an address the old list never held (another network's) is not.
#include "nodelist/watch_findings.h"

#include <gtest/gtest.h>

namespace {

const std::string kWatchOld =
    ";A header\r\nZone,2,Z\r\nHost,5020,N5020\r\nHub,100,TheHub,Moscow\r\n,1,Own,Moscow\r\n,2,Link,Tver\r\n"
    ",3,Steady,Tula\r\nDown,4,AlreadyDown\r\nHold,5,Held\r\n,6,Renamed\r\n\x1A";
const std::string kWatchNew =
    ";A header\r\nZone,2,Z\r\nHost,5020,N5020\r\nHold,100,TheHub,Moscow\r\nDown,2,Link,Tver\r\n"
    ",3,Steady,Tula\r\nDown,4,AlreadyDown\r\nDown,5,Held\r\n,6,NewName\r\n,7,Newcomer\r\n\x1A";

TEST(WatchFindings, ReportsWhatWasListedAndIsGoneDownOrHold) {
    struct Case {
        const char* address;
        const char* message;  // for the role "link"; empty when nothing is reported
    } cases[] = {
        {"2:5020/1", "link 2:5020/1 is no longer listed (was: ,1,Own,Moscow)"},
        {"2:5020/2", "link 2:5020/2 is marked Down (was: ,2,Link,Tver; now: Down,2,Link,Tver)"},
        {"2:5020/100", "link 2:5020/100 is marked Hold (was: Hub,100,TheHub,Moscow; now: Hold,100,TheHub,Moscow)"},
        {"2:5020/5", "link 2:5020/5 is marked Down (was: Hold,5,Held; now: Down,5,Held)"},
        {"2:5020/3", ""},          // unchanged
        {"2:5020/4", ""},          // Down before already
        {"2:5020/6", ""},          // changed, but neither gone nor Down nor Hold
        {"2:5020/7", ""},          // new in this list
        {"1337:1/101", ""},        // another network's address
        {"2:5020/1.1", ""},        // a point the list never carried
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        std::vector<NodeAddress> watched = {*parseNodeAddress(c.address)};
        std::vector<WatchFinding> findings = compareWatchedEntries(
            watched, findWatchedEntries(kWatchOld, watched), findWatchedEntries(kWatchNew, watched));
        if (*c.message == '\0') {
            EXPECT_TRUE(findings.empty());
        } else {
            ASSERT_EQ(findings.size(), 1u);
            EXPECT_EQ(watchFindingMessage(findings[0], "link"), c.message);
        }
    }
}

TEST(WatchFindings, SeveralAddressesAtOnceInTheirOrderWithTheCallersRole) {
    std::vector<NodeAddress> watched = {{9, 9, 9, 0}, {2, 5020, 2, 0}, {2, 5020, 3, 0}, {2, 5020, 1, 0}};
    std::vector<WatchFinding> findings = compareWatchedEntries(
        watched, findWatchedEntries(kWatchOld, watched), findWatchedEntries(kWatchNew, watched));
    ASSERT_EQ(findings.size(), 2u);
    EXPECT_EQ(findings[0].change, WatchChange::MarkedDown);
    EXPECT_EQ(findings[1].change, WatchChange::Gone);
    EXPECT_FALSE(findings[1].after.has_value());
    EXPECT_EQ(watchFindingMessage(findings[1], "own node"), "own node 2:5020/1 is no longer listed (was: ,1,Own,Moscow)");
}

}  // namespace
