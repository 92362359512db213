/*
 * Checks the completion steps that run on a filled ConfigRecord: carbon rules resolved to areas or
 * to the bad area, read-only and write-only pairs applied to downlink flags, route targets matched
 * to links, and packet passwords shortened. Helpers build a record with echo, local and netmail
 * areas, and carbon rules that name an area with an action.
 */
#include "config/completion.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<ConfigRecord> recordWithEveryAreaKind() {
    auto c = std::make_unique<ConfigRecord>();
    c->echoAreas.resize(2);
    c->echoAreas[0].areaName = "FIDO.TEST";
    c->echoAreas[1].areaName = "LOCAL.ECHO";
    c->localAreas.resize(1);
    c->localAreas[0].areaName = "mine";
    c->netmailAreas.resize(1);
    c->netmailAreas[0].areaName = "NETMAIL";
    return c;
}

CarbonRule copyTo(const char* area, std::int32_t action = 0) {
    CarbonRule r;
    r.areaName = area;
    r.action = action;
    return r;
}

}  // namespace

TEST(ResolveCarbonAreas, FindsEchoLocalAndNetmailAreasElseTheBadArea) {
    auto c = recordWithEveryAreaKind();
    c->carbons = {copyTo("*fido.test"), copyTo("MINE"), copyTo("netmail"), copyTo("nowhere"),
                  copyTo("*gone"), copyTo("gone", 2)};
    CarbonRule joined = copyTo("absent");
    joined.rule = 1;  // joined by AND: takes its action from the next rule
    c->carbons.insert(c->carbons.begin(), joined);
    c->badArea.areaName = "BAD";
    testing::internal::CaptureStdout();
    // With BadArea set, nothing is left unresolved, so 0 is returned, and the misses are reported
    // on standard output.
    EXPECT_EQ(resolveCarbonAreas(*c), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Could not find area \"nowhere\" for carbon copy. Use BadArea\n"
              "Could not find area \"gone\" for carbon copy. Use BadArea\n");
    const auto& r = c->carbons;
    // The AND-joined rule whose area is absent gets no area kind.
    EXPECT_EQ(r[0].areaKind, CarbonAreaKind::None);
    EXPECT_EQ(r[1].areaKind, CarbonAreaKind::Echo);
    EXPECT_EQ(r[1].area, 0u);
    // Matching ignores case. The starred name is expected to export, and the plain one is not.
    EXPECT_EQ(r[1].export_, 1);
    EXPECT_EQ(r[2].areaKind, CarbonAreaKind::Local);
    EXPECT_EQ(r[2].export_, 0);
    EXPECT_EQ(r[3].areaKind, CarbonAreaKind::Netmail);
    EXPECT_EQ(r[3].netMail, 1);
    EXPECT_EQ(r[4].areaKind, CarbonAreaKind::Bad);
    EXPECT_EQ(r[4].areaName, "BAD");
    // The leading '*' stays when the name is replaced by the bad area's name.
    EXPECT_EQ(r[5].areaName, "*BAD");
    EXPECT_EQ(r[6].areaKind, CarbonAreaKind::None);  // a delete needs no area

    c->badArea.areaName.reset();
    c->carbons = {copyTo("nowhere"), copyTo("FIDO.TEST")};
    testing::internal::CaptureStdout();
    // Without BadArea, the missing area counts as one unresolved rule.
    EXPECT_EQ(resolveCarbonAreas(*c), 1u);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Could not find area \"nowhere\" for carbon copy and BadArea not defined. Can't use "
              "this area for carbon copy\n");
}

TEST(ApplyReadWriteOnly, LaterPairsOverrideEarlierOnes) {
    auto c = recordWithEveryAreaKind();
    c->links.resize(2);
    c->links[0].aka = {2, 5020, 1, 0, std::nullopt};
    c->links[1].aka = {2, 5020, 1, 7, std::nullopt};
    for (AreaRecord& a : c->echoAreas) {
        a.downlinks.resize(2);
        for (std::uint32_t i = 0; i < 2; ++i) {
            a.downlinks[i].link = i;
            a.downlinks[i].import = a.downlinks[i].export_ = 1;
        }
    }
    // The first pair makes every area read-only for every link. The second, later pair lifts that
    // for fido.* areas, so only the local echo loses import. The write-only pair picks link 1
    // (point 7), which loses export in every area.
    c->readOnly = {{"*", "*"}, {"*", "!fido.*"}};
    c->writeOnly = {{"2:5020/1.7", "*"}};
    applyReadWriteOnly(*c);
    const auto& fido = c->echoAreas[0].downlinks;
    const auto& local = c->echoAreas[1].downlinks;
    EXPECT_EQ(fido[0].import, 1);
    EXPECT_EQ(fido[1].import, 1);
    EXPECT_EQ(local[0].import, 0);
    EXPECT_EQ(local[1].import, 0);
    EXPECT_EQ(fido[0].export_, 1);
    EXPECT_EQ(fido[1].export_, 0);
    EXPECT_EQ(local[1].export_, 0);
}

TEST(ResolveRouteTargetsAndPasswords, CompleteTheLinks) {
    auto c = std::make_unique<ConfigRecord>();
    c->links.resize(2);
    c->links[0].aka = {2, 5020, 1, 0, std::string("fidonet")};
    c->links[1].aka = {2, 5020, 2, 0, std::nullopt};
    c->links[1].pwd = "twelve-chars";
    c->links[1].pktPwd = "twelve-chars";
    c->routes.resize(2);
    c->routes[0].targetText = "2:5020/2";
    c->routes[0].target = 0;
    c->routes[1].targetText = "2:5020/1@othernet";
    resolveRouteTargets(*c);
    // The exact address finds link 1, and the text is cleared once it is resolved.
    EXPECT_EQ(c->routes[0].target, 1u);
    EXPECT_EQ(c->routes[0].targetText, std::nullopt);
    EXPECT_EQ(c->routes[1].target, 0u);  // the domain takes no part
    cutPacketPasswords(*c);
    // Packet passwords are cut to 8 characters, while the session password keeps all 12.
    EXPECT_EQ(c->links[1].pktPwd, "twelve-c");
    EXPECT_EQ(c->links[1].pwd, "twelve-chars");
}
