// Paths with blanks and archive names with shell characters reach the unpacker and the differ as
// the very text they are, and never run another command.

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/updater_scene.h"

namespace {

using testing_support::exists;
using testing_support::readFile;
using updater_scene::Scene;

TEST(ShellSafety, ShellCharactersInArchiveNamesAndBlanksInPaths) {
    for (char special : {';', '`', '$', '|', '&', '\'', '"', '(', '<', ' '}) {
        SCOPED_TRACE(std::string(1, special));
        Scene s("node lists", "in bound");
        auto issues = s.putInstanceAndWeeks(7, 1);
        std::string digits = Scene::ext(s.today).substr(1);
        s.putPackedDiff("zip -q", "packed.zip", issues[1].diff);
        std::string archive = "NODEDIFF." + std::string(1, special) + digits;
        ASSERT_EQ(std::rename((s.inboundDir + "packed.zip").c_str(), (s.inboundDir + archive).c_str()), 0);

        // Whatever a misread command line would run next is named by the two digits: it leaves a mark.
        std::string bin = s.root.path() + "/bin/";
        ::mkdir(bin.c_str(), 0755);
        std::string marker = s.root.path() + "/INJECTED";
        ::chmod(Scene::put(bin, digits, "#!/bin/sh\ntouch '" + marker + "'\n").c_str(), 0755);
        s.configure(std::string(updater_scene::kZipUnpack) + "nodelist NODELIST\ndiffupdate " + s.inboundDir +
                    "NODEDIFF\n");

        auto r = s.run({}, {{"PATH", bin + ":" + testing_support::toolPath()}});

        EXPECT_EQ(r.exitCode, 0) << s.log();
        EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issues[1].list) << s.log();
        EXPECT_FALSE(exists(marker));
        EXPECT_TRUE(exists(s.inboundDir + archive));
    }
}

}  // namespace
