// The route statements: one record per pattern with the flavour, via and target read before it,
// targets looked up while reading and again after loading, and the refusals.

#include <gtest/gtest.h>

#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

class RouteStatements : public ConfigHarness {
protected:
    void SetUp() override {
        ConfigHarness::SetUp();
        makeFile("links", "link A\naka 2:5020/1\nlink B\naka 2:5020/2@fidonet\n");
    }
};

const std::string kRouteLinks = "include @D/links\n";

TEST_F(RouteStatements, OneRecordPerPattern) {
    const StoredCase cases[] = {
        {"flavour, target, pattern", kRouteLinks + "route crash 2:5020/1 2:5020/100", routeList,
         "0 f2 v0 A 2:5020/100.0 text=2:5020/1\n"},
        {"two patterns share what came before; later words change the newest",
         kRouteLinks + "RouteMail hold 2:5020/2@othernet 2:5020/* 2:463/1 Direct", routeList,
         "1 f1 v0 B 2:5020/* text=2:5020/2@othernet\n1 f3 v0 B 2:463/1.0 text=2:5020/2@othernet\n"},
        {"a via needs no target", kRouteLinks + "routefile hub 1:* 2:*", routeList,
         "2 f0 v2 - 1:*\n2 f0 v2 - 2:*\n"},
        {"vias and flavours in any case; other words passed over",
         kRouteLinks + "route HOST 1:1/1\nroute boss 1:1/2\nroute No-Route ?:5020/9\nroute noroute 1:1/3\n"
                  "route nopack 1:1/4.1 via words\nroute no-pack immediate normal 1:1/5 extra",
         routeList,
         "0 f0 v1 - 1:1/1.0\n0 f0 v3 - 1:1/2.0\n0 f0 v4 - ?:5020/9.0\n0 f0 v4 - 1:1/3.0\n"
         "0 f0 v5 - 1:1/4.1\n0 f0 v5 - 1:1/5.0\n"},
        {"a target only", kRouteLinks + "route direct 2:5020/1", routeList, ""},
    };
    expectStored(cases);
}

TEST_F(RouteStatements, TargetsAreFoundAgainAfterLoading) {
    // The target's list grows after the route statement; the text is dropped after loading.
    makeFile("config", "include @D/links\nroute crash 2:5020/2.0 2:5020/*\nlink C\naka 2:5020/3\n"
                       "link D\naka 2:5020/4\nlink E\naka 2:5020/5\n");
    ConfigRun run = loadFile(file("config"));
    ASSERT_NE(run.config, nullptr) << run.out;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(routeList(*run.config), "0 f2 v0 B 2:5020/*\n");

    // The link found while reading moves to another address later: the link that has the
    // address at the end is the target.
    makeFile("config", "link A\naka 2:5020/1\nroute crash 2:5020/1 2:5020/*\naka 2:5020/9\n"
                       "link B\naka 2:5020/1\n");
    run = loadFile(file("config"));
    ASSERT_NE(run.config, nullptr) << run.out;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(routeList(*run.config), "0 f2 v0 B 2:5020/*\n");
}

TEST_F(RouteStatements, FaultyLines) {
    const FaultyLineCase cases[] = {
        {"route", "Parameter missing after route!", 1},
        {"RouteFile crash 2:9999/9 2:9999/8 2:5020/*",
         "Link 2:9999/9 not found in Route statement!\nLink 2:9999/8 not found in Route "
         "statement!\nLink 2:5020/* not found in Route statement!",
         2},
        {"routemail 2:9999/9 hub 2:5020/*", "Link 2:9999/9 not found in Route statement!", 2},
    };
    expectFaultyLines(kRouteLinks, cases);
}

}  // namespace
