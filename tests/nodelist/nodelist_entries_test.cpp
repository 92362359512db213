// Each entry gets the full address that the Zone, Region and Host lines before it give; comments,
// empty lines and everything after the end mark are passed over; malformed lines are skipped and
// counted without losing the entries around them.
#include "nodelist/nodelist_entries.h"
#include "nodelist/watched_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// "address keyword|line" for each entry of `text`, and the malformed count at the end.
std::vector<std::string> readAllEntries(const std::string& text, std::size_t* malformed = nullptr,
                                        unsigned zone = 0, ListForm form = ListForm::Nodelist) {
    std::vector<std::string> seen;
    NodelistEntryReader reader(text, zone, form);
    NodelistEntry entry;
    while (reader.next(entry))
        seen.push_back(formatNodeAddress(entry.address) + " " + std::string(entry.keyword) + "|" +
                       std::string(entry.line));
    if (malformed) *malformed = reader.malformed();
    return seen;
}

TEST(NodelistEntries, ZoneRegionAndHostSetTheContextOfTheLinesAfterThem) {
    std::string list =
        ";A Test Nodelist for Friday, May 2, 2014 -- Day number 122 : 12345\r\n"
        "Zone,2,Z2\r\n"
        ",3,ZoneNode\r\n"          // a node directly under the zone is in net 2
        "Region,24,R24\r\n"
        ",5,Independent\r\n"       // a node in a region is in the region's net
        "Host,5020,N5020\r\n"
        "Hub,100,TheHub\r\n"
        ",1,Plain\r\n"             // a hub changes no net: still 5020
        "Point,3,APoint\r\n"       // belongs to the node before it
        "Point,4,Another\r\n"
        "Pvt,2,P\r\n"
        "Hold,4,H\r\n"
        "Down,6,D\r\n"
        "HOST,5030,Shouting\r\n"   // keywords in any case
        "Point,1,OfTheHost\r\n"
        "Zone,1,Z1\r\n"
        ",7,Seven\r\n";
    std::size_t malformed = 9;
    EXPECT_EQ(readAllEntries(list, &malformed),
              (std::vector<std::string>{
                  "2:2/0 Zone|Zone,2,Z2",          "2:2/3 |,3,ZoneNode",
                  "2:24/0 Region|Region,24,R24",   "2:24/5 |,5,Independent",
                  "2:5020/0 Host|Host,5020,N5020", "2:5020/100 Hub|Hub,100,TheHub",
                  "2:5020/1 |,1,Plain",            "2:5020/1.3 Point|Point,3,APoint",
                  "2:5020/1.4 Point|Point,4,Another", "2:5020/2 Pvt|Pvt,2,P",
                  "2:5020/4 Hold|Hold,4,H",        "2:5020/6 Down|Down,6,D",
                  "2:5030/0 HOST|HOST,5030,Shouting", "2:5030/0.1 Point|Point,1,OfTheHost",
                  "1:1/0 Zone|Zone,1,Z1",          "1:1/7 |,7,Seven"}));
    EXPECT_EQ(malformed, 0u);
}

TEST(NodelistEntries, CommentsEmptyLinesLineEndsAndTheEndMark) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> entries;
    } cases[] = {
        {"LF only and a last line without line end", "Zone,1,a\n;comment\n,2,b\n,3,c",
         {"1:1/0 Zone|Zone,1,a", "1:1/2 |,2,b", "1:1/3 |,3,c"}},
        {"empty lines", "Zone,1,a\r\n\r\n\n,2,b\r\n", {"1:1/0 Zone|Zone,1,a", "1:1/2 |,2,b"}},
        {"nothing after the end mark", "Zone,1,a\r\n,2,b\r\n\x1A,3,c\r\n", {"1:1/0 Zone|Zone,1,a", "1:1/2 |,2,b"}},
        {"an end mark inside a line ends the list there", "Zone,1,a\r\n,2,b\x1A\r\n,3,c\r\n",
         {"1:1/0 Zone|Zone,1,a", "1:1/2 |,2,b"}},
        {"only comments", ";A header\r\n;S\r\n\x1A", {}},
        {"nothing at all", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t malformed = 9;
        EXPECT_EQ(readAllEntries(c.text, &malformed), c.entries);
        EXPECT_EQ(malformed, 0u);
    }
}

// A region or net list carries no Zone line: its entries are in the zone the caller gives (the
// nodelist's configured zone) until a Zone line says otherwise.
TEST(NodelistEntries, AListWithoutAZoneLineIsInTheGivenZone) {
    std::string list = ";A net list\r\nHost,5020,N5020\r\n,1,Node\r\nZone,3,Z3\r\n,2,InZone3\r\n";
    EXPECT_EQ(readAllEntries(list, nullptr, 2),
              (std::vector<std::string>{"2:5020/0 Host|Host,5020,N5020", "2:5020/1 |,1,Node", "3:3/0 Zone|Zone,3,Z3",
                                        "3:3/2 |,2,InZone3"}));
    EXPECT_EQ(readAllEntries(list).at(1), "0:5020/1 |,1,Node");
}

TEST(NodelistEntries, MalformedLinesAreSkippedAndCounted) {
    std::string list =
        "Point,1,BeforeAnyNode\r\n"
        "Zone,2,Z2\r\n"
        "Boss,2:5020/1\r\n"          // a keyword lists do not carry
        "no commas at all\r\n"
        ",abc,NotANumber\r\n"
        ",,NoNumber\r\n"
        ",65536,TooLarge\r\n"
        ", 7,Blank\r\n"
        "Host,x,BadHost\r\n"         // changes no net
        ",1,StillInNet2\r\n"
        ",65535,Largest\r\n";
    std::size_t malformed = 0;
    EXPECT_EQ(readAllEntries(list, &malformed),
              (std::vector<std::string>{"2:2/0 Zone|Zone,2,Z2", "2:2/1 |,1,StillInNet2", "2:2/65535 |,65535,Largest"}));
    EXPECT_EQ(malformed, 8u);
}

// A pointlist in its Boss form (a Boss line, then its points as plain, Pvt, Hold or Down lines),
// in its point form (Point lines below their node) and in the two mixed, as real pointlists are.
TEST(NodelistEntries, PointlistsInBothFormsAndMixed) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> entries;
        std::size_t malformed;
    } cases[] = {
        {"Boss form", "Boss,2:5020/1\r\n,1,P1\r\nPvt,2,P2\r\nHold,3,P3\r\nDown,4,P4\r\nBoss,2:5030/7\r\n,1,Q\r\n",
         {"2:5020/1.1 |,1,P1", "2:5020/1.2 Pvt|Pvt,2,P2", "2:5020/1.3 Hold|Hold,3,P3", "2:5020/1.4 Down|Down,4,P4",
          "2:5030/7.1 |,1,Q"}, 0},
        {"point form", "Zone,2,Z\r\nHost,5020,H\r\n,1,Node\r\nPoint,1,P1\r\n,2,Node2\r\nPoint,5,P5\r\n",
         {"2:2/0 Zone|Zone,2,Z", "2:5020/0 Host|Host,5020,H", "2:5020/1 |,1,Node", "2:5020/1.1 Point|Point,1,P1",
          "2:5020/2 |,2,Node2", "2:5020/2.5 Point|Point,5,P5"}, 0},
        {"mixed: Point lines after a Boss line", "Boss,2:5020/1\r\nPoint,1,P1\r\n,2,P2\r\n",
         {"2:5020/1.1 Point|Point,1,P1", "2:5020/1.2 |,2,P2"}, 0},
        {"a Boss line without zone is in the list's zone; a Host line ends the Boss's points",
         "Boss,5020/1\r\n,1,P\r\nHost,5030,H\r\n,4,Node\r\n",
         {"2:5020/1.1 |,1,P", "2:5030/0 Host|Host,5030,H", "2:5030/4 |,4,Node"}, 0},
        {"what fits no form", "Boss,nonsense\r\n,1,NoBoss\r\nBoss,2:5020/1.5\r\nBoss,2:5020/1\r\n,0,PointZero\r\n,x,Bad\r\n,3,P3\r\n",
         {"2:0/1 |,1,NoBoss", "2:5020/1.3 |,3,P3"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t malformed = 99;
        EXPECT_EQ(readAllEntries(c.text, &malformed, 2, ListForm::Pointlist), c.entries);
        EXPECT_EQ(malformed, c.malformed);
    }
}

// A list read in pieces of whole lines gives what it gives read whole: the zone, net, Boss line
// and node before a piece count in it, and nothing after an end mark is read.
TEST(NodelistEntries, AListReadInPiecesIsReadAsAWhole) {
    const std::string list = ";A list\r\nZone,2,Z\r\nHost,5020,H\r\n,1,Node\r\nPoint,1,P\r\nBoss,2:5030/4\r\n,7,Q\r\n"
                             "bad line\r\n,2,R\r\n\x1A,9,After\r\n";
    for (ListForm form : {ListForm::Nodelist, ListForm::Pointlist}) {
        std::size_t wholeMalformed = 0;
        std::vector<std::string> whole = readAllEntries(list, &wholeMalformed, 0, form);
        std::vector<std::string_view> pieces;  // each line a piece
        for (std::size_t at = 0; at < list.size();) {
            std::size_t end = std::min(list.find('\n', at), list.size() - 1) + 1;
            pieces.push_back(std::string_view(list).substr(at, end - at));
            at = end;
        }
        NodelistEntryReader reader(pieces[0], 0, form);
        std::vector<std::string> seen;
        NodelistEntry entry;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0) reader.continueWith(pieces[i]);
            while (reader.next(entry))
                seen.push_back(formatNodeAddress(entry.address) + " " + std::string(entry.keyword) + "|" + std::string(entry.line));
        }
        EXPECT_EQ(seen, whole);
        EXPECT_EQ(reader.malformed(), wholeMalformed);
    }
}

TEST(NodelistEntries, TheLinesThatFitNoFormAreHandedOver) {
    std::string list = "Zone,2,Z\r\nBoss,2:5020/1\r\n,1,Good\r\nnonsense\r\n,x,Bad\r\n";
    std::vector<std::string_view> lines;
    NodelistEntryReader reader(list);
    reader.keepMalformed(&lines);
    NodelistEntry entry;
    while (reader.next(entry)) {}
    EXPECT_EQ(lines, (std::vector<std::string_view>{"Boss,2:5020/1", "nonsense", ",x,Bad"}));  // no Boss in a nodelist
    EXPECT_EQ(reader.malformed(), 3u);
}

TEST(WatchedEntries, TheFirstEntryOfEachWatchedAddressInTheOrderAsked) {
    std::string list = "Zone,1337,ZC\r\nRegion,1337,RC\r\nHost,1,H\r\n,101,Node\r\nPoint,2,Pt\r\n\x1A";
    std::vector<NodeAddress> watched = {{1337, 1, 101, 2}, {2, 5020, 1, 0}, {1337, 1337, 0, 0}, {1337, 1, 101, 0}};
    std::vector<std::optional<ListedEntry>> found = findWatchedEntries(list, watched);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0], (ListedEntry{EntryKind::Point, "Point", "Point,2,Pt"}));
    EXPECT_EQ(found[1], std::nullopt);  // another network's address
    EXPECT_EQ(found[2], (ListedEntry{EntryKind::Zone, "Zone", "Zone,1337,ZC"}));  // not the Region line
    EXPECT_EQ(found[3], (ListedEntry{EntryKind::Node, "", ",101,Node"}));
}

}  // namespace
