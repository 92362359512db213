// The rights of a subscribed link: the read and write access checks (results 0 to 4) and what
// they leave of `export` and `import`, over groups, levels, pause and the link options.

#include "config/record/subscription_rights.h"

#include <gtest/gtest.h>

#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

class SubscriptionRights : public ConfigHarness {
protected:
    void SetUp() override {
        ConfigHarness::SetUp();
        makeDir("msg");
        makeDir("files");
    }

    // "read write export import mandatory manual" of the link 2:5020/1 on the first area after
    // `global` and that link's `link` statements; "-" for the rights when it is not subscribed.
    std::string echoRights(const std::string& global, const std::string& link,
                           const std::string& areaWords) {
        ConfigRun run = load(global + "link A\naka 2:5020/1\n" + link + "echoarea E @D/msg " +
                             areaWords + "\n");
        if (!run.config) return "refused: " + run.out;
        const ConfigRecord& c = *run.config;
        const AreaRecord& area = c.echoAreas[0];
        std::string result = std::to_string(readAccessCheck(c, area, 0)) + " " +
                             std::to_string(writeAccessCheck(c, area, 0));
        if (area.downlinks.empty()) return result + " -";
        const Subscription& s = area.downlinks[0];
        for (int flag : {s.export_, s.import, s.mandatory, s.manual}) result += " " + std::to_string(flag);
        return result;
    }
};

TEST_F(SubscriptionRights, EchoAreaAccessChecks) {
    struct Case {
        const char* global;
        const char* link;
        const char* area;
        const char* expected;  // read write export import mandatory manual
    } cases[] = {
        {"", "", "2:5020/1", "0 0 1 1 0 0"},
        {"", "", "-g G", "4 4 -"},
        // Groups: no lists anywhere denies a grouped area.
        {"", "", "-g G 2:5020/1", "1 1 0 0 0 0"},
        {"", "", "-g g 2:5020/1", "1 1 0 0 0 0"},
        {"publicgroup G\n", "", "-g G 2:5020/1", "0 0 1 1 0 0"},
        {"publicgroup X,Y\n", "", "-g G 2:5020/1", "1 1 0 0 0 0"},
        {"", "accessgrp F,G\n", "-g G 2:5020/1", "0 0 1 1 0 0"},
        {"", "accessgrp g\n", "-g G 2:5020/1", "1 1 0 0 0 0"},
        {"publicgroup G\n", "accessgrp X\n", "-g G 2:5020/1", "0 0 1 1 0 0"},
        {"publicgroup Y\n", "accessgrp X\n", "-g G 2:5020/1", "1 1 0 0 0 0"},
        // Optional groups: the link's own switches count only for its optional groups.
        {"", "optgrp G\n", "-g G 2:5020/1", "0 0 1 1 0 0"},
        {"", "optgrp G\nexport off\n", "-g G 2:5020/1", "3 0 0 1 0 0"},
        {"", "optgrp G\nimport off\nmandatory\nmanual\n", "-g G 2:5020/1", "0 3 1 0 1 1"},
        {"", "optgrp X\nexport off\nimport off\nmandatory\n", "-g G 2:5020/1", "0 0 1 1 0 0"},
        {"", "optgrp G\naccessgrp X\n", "-g G 2:5020/1", "0 0 1 1 0 0"},
        {"", "optgrp X\naccessgrp Y\n", "-g G 2:5020/1", "1 1 0 0 0 0"},
        {"", "export off\nimport off\n", "2:5020/1", "0 0 0 0 0 0"},
        // Levels, compared as unsigned numbers.
        {"", "level 5\n", "-lr 10 2:5020/1", "2 0 0 1 0 0"},
        {"", "level 10\n", "-lr 10 -lw 11 2:5020/1", "0 2 1 0 0 0"},
        {"", "level -2\n", "-lr 4000 -lw 4000 2:5020/1", "0 0 1 1 0 0"},
        {"", "level 5\naccessgrp X\n", "-g G -lr 10 2:5020/1", "2 1 0 0 0 0"},
        // Pause of echo areas, not of file areas.
        {"", "pause earea\n", "2:5020/1", "3 0 0 1 0 0"},
        {"", "pause\n", "-nopause 2:5020/1", "0 0 1 1 0 0"},
        {"", "pause farea\n", "2:5020/1", "0 0 1 1 0 0"},
        // The area's flags and the link options given after the address.
        {"", "", "-mandatory -manual 2:5020/1", "0 0 1 1 1 1"},
        {"", "", "2:5020/1 -r -mn", "0 0 1 0 1 0"},
        {"", "", "2:5020/1 -W -def", "0 0 0 1 0 0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(echoRights(c.global, c.link, c.area), c.expected)
            << c.global << c.link << "area " << c.area;
}

TEST_F(SubscriptionRights, LevelsComputeTheRightsAgainKeepingTheLinkOptions) {
    // -lr after the subscription takes the export away; -lr 0 gives it back; -r stays.
    EXPECT_EQ(echoRights("", "level 5\n", "2:5020/1 -r -lr 10"), "2 0 0 0 0 0");
    EXPECT_EQ(echoRights("", "level 5\n", "2:5020/1 -r -mn -lr 10 -lr 0"), "0 0 1 0 1 0");
    ConfigRun run = load("link A\naka 2:5020/1\nlevel 5\nlink B\naka 2:5020/2\nlevel 50\n"
                         "filearea F @D/files 2:5020/1 -w 2:5020/2 -lw 10\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    const auto& subs = run.config->fileAreas[0].downlinks;
    EXPECT_EQ(subs[0].export_, 0) << "-w kept";
    EXPECT_EQ(subs[0].import, 0) << "level 5 below 10";
    EXPECT_EQ(subs[1].import, 1);
}

TEST_F(SubscriptionRights, FileAreaRights) {
    struct Case {
        const char* link;
        const char* area;
        const char* expected;  // export import mandatory manual
    } cases[] = {
        {"", "", "1 1 0 0"},
        {"export off\nmandatory\n", "", "0 1 1 0"},
        {"optgrp X\nexport off\nmandatory\n", "-g G", "1 1 0 0"},
        {"optgrp G\nexport off\n", "-g G", "0 1 0 0"},
        {"level 5\n", "-lr 6", "0 1 0 0"},
        {"level -2\n", "-lw 1", "0 0 0 0"},  // compared as signed numbers here
        {"pause farea\n", "", "0 1 0 0"},
        {"pause farea\n", "-nopause", "1 1 0 0"},
        {"pause earea\n", "", "1 1 0 0"},
        {"", "-manual", "1 1 0 1"},
    };
    for (const Case& c : cases) {
        ConfigRun run = load(std::string("link A\naka 2:5020/1\n") + c.link + "filearea F @D/files " +
                             c.area + " 2:5020/1\n");
        ASSERT_NE(run.config, nullptr) << run.out;
        const Subscription& s = run.config->fileAreas[0].downlinks.at(0);
        std::string rights;
        for (int flag : {s.export_, s.import, s.mandatory, s.manual}) rights += std::to_string(flag) + " ";
        rights.pop_back();
        EXPECT_EQ(rights, c.expected) << c.link << "area " << c.area;
    }
}

}  // namespace
