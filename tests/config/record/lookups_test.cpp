// The lookups over a loaded configuration: links by address and for an area, own addresses,
// areas by name, subscriptions and lists of words.

#include "config/record/lookups.h"

#include <gtest/gtest.h>

#include <memory>

#include "config/record/area_index.h"

namespace {

// Own addresses 2:5020/1 and 2:5020/1.1; links 0 and 1 share 2:5020/7, link 1 sees the point.
std::unique_ptr<ConfigRecord> twoLinksOfOneAddress() {
    auto c = std::make_unique<ConfigRecord>();
    c->addresses = {{2, 5020, 1, 0, std::nullopt}, {2, 5020, 1, 1, std::nullopt}};
    c->links.resize(3);
    c->links[0].aka = {2, 5020, 7, 0, std::nullopt};
    c->links[0].ourAka = 0;
    // Link 1 shares link 0's node but carries a domain, so the lookups below show where the domain
    // counts and where it does not.
    c->links[1].aka = {2, 5020, 7, 0, std::string("fidonet")};
    c->links[1].ourAka = 1;
    c->links[2].aka = {2, 5020, 8, 0, std::nullopt};
    return c;
}

TEST(Lookups, LinkForAnAreaPrefersTheOneThatSeesTheAreasAddress) {
    auto c = twoLinksOfOneAddress();
    AreaRecord echo;
    FileAreaRecord files;
    // With no useAka on the area, no link is preferred and the first link of 2:5020/7 is taken.
    EXPECT_EQ(linkForArea(*c, "2:5020/7", echo), 0u) << "no own address: the first";
    echo.useAka = files.useAka = 1;
    // Link 1 is chosen because its ourAka 1 equals the area's useAka 1, even though the text's
    // domain differs from link 1's.
    EXPECT_EQ(linkForArea(*c, "2:5020/7@othernet", echo), 1u);
    // A point of zero reads as the same node as no point.
    EXPECT_EQ(linkForFileArea(*c, "2:5020/7.0", files), 1u);
    // linkByAddress looks at the address only: link 1's own address still gives link 0, the first
    // with that node.
    EXPECT_EQ(linkByAddress(*c, c->links[1].aka), 0u);
    echo.useAka = 0;
    c->links[0].ourAka.reset();
    // No link has own address 0 now (link 0 has none, link 1 has 1), so the first matching link,
    // 0, is returned.
    EXPECT_EQ(linkForArea(*c, "2:5020/7", echo), 0u) << "a link without own address is not preferred";
    EXPECT_EQ(linkForArea(*c, "2:5020/8", echo), 2u);
    EXPECT_EQ(linkForArea(*c, "2:5020/9", echo), std::nullopt);
    EXPECT_EQ(linkForFileArea(*c, "not an address", files), std::nullopt);
}

TEST(Lookups, LinksByAddressTakeTheFirstWhateverTheDomain) {
    auto c = twoLinksOfOneAddress();
    // The domain in the text is ignored and the first link of the node wins.
    EXPECT_EQ(linkByAddressText(*c, "2:5020/7@othernet"), 0u);
    EXPECT_EQ(linkByAddressText(*c, "2:5020/8.0"), 2u);
    // Point 1 is a different address from 2:5020/8, so no link is found.
    EXPECT_EQ(linkByAddressText(*c, "2:5020/8.1"), std::nullopt);
    EXPECT_EQ(linkByAddressText(*c, "nonsense"), std::nullopt);
}

TEST(Lookups, OwnAddressesSubscriptionsAndWordLists) {
    auto c = twoLinksOfOneAddress();
    EXPECT_EQ(ownAddressByText(*c, "2:5020/1.1"), 1u);
    // The domain is ignored when own addresses are matched.
    EXPECT_EQ(ownAddressByText(*c, "2:5020/1@fidonet"), 0u);
    EXPECT_EQ(ownAddressByText(*c, "2:5020/2"), std::nullopt);
    EXPECT_TRUE(isOwnAddress(*c, {2, 5020, 1, 1, std::string("othernet")}));
    // Only zone, net, node and point decide; point 2 is none of the own addresses.
    EXPECT_FALSE(isOwnAddress(*c, {2, 5020, 1, 2, std::nullopt}));

    AreaRecord echo;
    echo.downlinks.resize(2);
    echo.downlinks[0].link = 2;
    echo.downlinks[1].link = 0;
    EXPECT_TRUE(isSubscribed(0, echo));
    // Link 1 has link 0's address but no downlink entry of its own, so it is not subscribed.
    EXPECT_FALSE(isSubscribed(1, echo)) << "the very link, not its address";
    FileAreaRecord files;
    files.downlinks = echo.downlinks;
    EXPECT_TRUE(isSubscribedToFileArea(2, files));
    EXPECT_FALSE(isSubscribedToFileArea(1, files));

    // Downlinks are [2, 0]; link 0's address is first met at position 1.
    EXPECT_EQ(subscriptionIndex(*c, c->links[0].aka, echo), 1u);
    echo.downlinks.push_back(echo.downlinks[1]);
    // Downlinks are now [2, 1, 0]: position 1 (link 1) and position 2 (link 0) both have this
    // address, and the earlier one is returned.
    echo.downlinks[1].link = 1;  // link 1 has link 0's address: the first of them counts
    EXPECT_EQ(subscriptionIndex(*c, c->links[0].aka, echo), 1u);
    EXPECT_EQ(subscriptionIndex(*c, c->links[2].aka, echo), 0u);
    EXPECT_EQ(subscriptionIndex(*c, {2, 5020, 9, 0, std::nullopt}, echo), std::nullopt);

    const std::vector<std::string> groups = {"A", "Bb"};
    EXPECT_TRUE(stringInList("Bb", groups));
    EXPECT_FALSE(stringInList("bb", groups)) << "case counts";
    // An absent word is in no list.
    EXPECT_FALSE(stringInList(std::nullopt, groups));
    EXPECT_FALSE(stringInList("A", {}));
}

TEST(Lookups, AreasByNameFallBackToTheBadAreaForEchoAreasOnly) {
    auto c = std::make_unique<ConfigRecord>();
    c->echoAreas.resize(1);
    c->echoAreas[0].areaName = "Fido.Test";
    c->netmailAreas.resize(2);
    c->netmailAreas[0].areaName = "NetMail";
    c->netmailAreas[1].areaName = "Net2";
    c->fileAreas.resize(1);
    c->fileAreas[0].areaName = "Files";
    ASSERT_TRUE(rebuildAreaIndexes(*c));
    EXPECT_EQ(&areaByName(*c, "FIDO.TEST"), &c->echoAreas[0]);
    // netmailAreaByName finds netmail areas, but areaByName gives the bad area for them.
    EXPECT_EQ(&areaByName(*c, "netmail"), &c->badArea) << "netmail areas are not in the index";
    EXPECT_FALSE(areaByName(*c, "none").areaName) << "no bad area configured";
    c->badArea.areaName = "BadMail";
    EXPECT_EQ(areaByName(*c, "none").areaName, "BadMail");
    EXPECT_EQ(netmailAreaByName(*c, "NET2"), &c->netmailAreas[1]);
    // Netmail lookup searches netmail areas only, so an echo area's name finds nothing.
    EXPECT_EQ(netmailAreaByName(*c, "fido.test"), nullptr);
    EXPECT_EQ(fileAreaByName(*c, "files"), &c->fileAreas[0]);
    // File area lookup has no fallback: an unknown name gives nullptr.
    EXPECT_EQ(fileAreaByName(*c, "fido.test"), nullptr);
}

}  // namespace
