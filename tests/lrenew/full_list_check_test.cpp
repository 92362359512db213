// A full list replaces the good one only when its header states a CRC and it passes it: a list still
// being received into the inbound, or a damaged one, is refused with the reason and exit 8, and
// the whole list is installed by a later run.

#include <gtest/gtest.h>

#include "tests/support/updater_scene.h"

namespace {

using testing_support::readFile;
using updater_scene::Scene;

TEST(FullListCheck, IncompleteOrDamagedListIsNotInstalled) {
    struct Case {
        const char* name;
        std::string (*spoil)(const std::string& list);
    };
    for (const Case& c : {Case{"CutShort", [](const std::string& list) { return list.substr(0, 4096); }},
                          Case{"DamagedBody", [](const std::string& list) {
                                   std::string damaged = list;
                                   damaged[damaged.size() / 2] ^= 0x01;
                                   return damaged;
                               }},
                          // Cut short, and the CRC dropped from its header.
                          Case{"NoCrcStated", [](const std::string& list) {
                                   std::string header = nodelist_maker::firstLine(list);
                                   return header.substr(0, header.rfind(':') + 1) + "\r\n" +
                                          list.substr(header.size(), 300) + "\x1A";
                               }},
                          Case{"LineEndsConverted", [](const std::string& list) {
                                   std::string converted;
                                   for (char c : list)
                                       if (c != '\r') converted += c;
                                   return converted;
                               }}}) {
        SCOPED_TRACE(c.name);
        Scene s;
        std::int32_t old = s.today - 7;
        std::string oldList = Scene::list(old, 1, 400);
        std::string newList = Scene::list(s.today, 2, 400);
        std::string oldName = "NODELIST." + Scene::ext(old), newName = "NODELIST." + Scene::ext(s.today);
        Scene::put(s.nodelistDir, oldName, oldList);
        Scene::put(s.inboundDir, newName, c.spoil(newList));
        s.configure("nodelist NODELIST\nfullupdate " + s.inboundDir + "NODELIST\n");

        auto r = s.run();

        EXPECT_EQ(r.exitCode, 8) << s.log();
        std::string refusal = updater_scene::lineWith(
            s.log(), s.inboundDir + newName + (std::string(c.name) == "NoCrcStated" ? " states no CRC" : " fails its CRC check ("));
        EXPECT_EQ(refusal.substr(0, 2), "A ") << s.log();
        EXPECT_NE(refusal.find("not installed"), std::string::npos) << refusal;
        // Only a list whose line ends were converted is said to be intact otherwise.
        EXPECT_EQ(refusal.find("its CRC matches with CR LF line ends") != std::string::npos,
                  std::string(c.name) == "LineEndsConverted")
            << refusal;
        EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{oldName});
        EXPECT_EQ(readFile(s.nodelistDir + oldName), oldList);

        Scene::put(s.inboundDir, newName, newList);  // the whole list has arrived
        r = s.run();
        EXPECT_EQ(r.exitCode, 0) << s.log();
        EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{newName});
        EXPECT_EQ(readFile(s.nodelistDir + newName), newList);
    }
}

// Lists whose line ends were converted on the way, of several weeks and of a year before, and no
// list yet: each is refused, and the failure names the newest of them, the one that just arrived,
// not the last the backward search met.
TEST(FullListCheck, AmongListsRefusedAlikeTheNewestIsNamed) {
    Scene s;
    s.configure("nodelist NODELIST\nfullupdate " + s.inboundDir + "NODELIST\n");
    for (std::int32_t day : {s.today - 3, s.today - 10, s.today - 367}) {
        std::string converted;
        for (char c : Scene::list(day, std::uint32_t(day), 200))
            if (c != '\r') converted += c;
        Scene::put(s.inboundDir, "NODELIST." + Scene::ext(day), converted);
    }

    auto r = s.run();

    EXPECT_EQ(r.exitCode, 8) << s.log();
    EXPECT_NE(r.err.find("lrenew: NODELIST: FAILED (" + s.inboundDir + "NODELIST." + Scene::ext(s.today - 3) +
                         " fails its CRC check ("),
              std::string::npos)
        << r.err;
    EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{});
}

}  // namespace
