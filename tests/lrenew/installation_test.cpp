// lrenew as it is installed: started through a link from a directory on PATH, with lpatch beside
// the real program or only on PATH; and the modes of the lists it installs under any umask.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/updater_scene.h"

namespace {

using testing_support::readFile;
using updater_scene::Scene;

std::string makeDir(const Scene& s, const std::string& name) {
    std::string dir = s.root.path() + "/" + name + "/";
    ::mkdir(dir.c_str(), 0755);
    return dir;
}

// Where lpatch is, how lrenew is started, and which lpatch the log must name.
TEST(Installation, DifferIsFoundBesideTheRealProgramOrOnPath) {
    struct Case {
        const char* name;
        bool linkedLrenew;    // bin/lrenew links to the built one (lpatch beside it), else a copy
        bool lpatchOnPath;    // a directory on PATH holds lpatch
        bool startedByName;   // started as "lrenew" through PATH, else by its path in bin/
        std::string differ;   // the program the log names
    };
    std::string builtDir = std::string(LRENEW_PATH).substr(0, std::string(LRENEW_PATH).rfind('/') + 1);
    for (const Case& c : {Case{"LinkOnPath", true, false, true, builtDir + "lpatch"},
                          Case{"LinkByPath", true, false, false, builtDir + "lpatch"},
                          Case{"OnlyOnPathByName", false, true, true, "lpatch"},
                          Case{"OnlyOnPathByPath", false, true, false, "lpatch"}}) {
        SCOPED_TRACE(c.name);
        Scene s;
        std::string bin = makeDir(s, "bin"), tools = makeDir(s, "tools");
        if (c.linkedLrenew) {
            ASSERT_EQ(::symlink(LRENEW_PATH, (bin + "lrenew").c_str()), 0);
        } else {
            testing_support::writeFile(bin + "lrenew", readFile(LRENEW_PATH).value());
            ::chmod((bin + "lrenew").c_str(), 0755);
        }
        if (c.lpatchOnPath) {
            ASSERT_EQ(::symlink(LPATCH_PATH, (tools + "lpatch").c_str()), 0);
        }
        auto issues = s.putInstanceAndWeeks(7, 1);
        Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
        s.configure("nodelist NODELIST\ndiffupdate " + s.inboundDir + "NODEDIFF\n");

        auto r = testing_support::runProgram({c.startedByName ? "lrenew" : bin + "lrenew"}, s.root.path(),
                                             s.environment({{"PATH", bin + ":" + tools + ":" + testing_support::toolPath()}}));

        EXPECT_EQ(r.exitCode, 0) << s.log();
        EXPECT_NE(s.log().find("Executing diff processor (" + c.differ + " -n "), std::string::npos) << s.log();
        EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issues[1].list);
    }
}

// Lists from a full update and from lpatch get the mode of a new file, whatever mode the update
// file had: readable by the mailer under umask 022, private under 077.
TEST(Installation, DatedListsGetTheModeOfNewFiles) {
    for (const char* umask : {"022", "077"}) {
        for (bool fromDiff : {false, true}) {
            SCOPED_TRACE(std::string(umask) + (fromDiff ? " nodediff" : " full list"));
            Scene s;
            auto issues = s.putInstanceAndWeeks(7, 1);
            std::string update = fromDiff ? Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff)
                                          : Scene::put(s.inboundDir, "NODELIST." + Scene::ext(s.today), issues[1].list);
            ::chmod(update.c_str(), 0600);
            s.configure("nodelist NODELIST\n" + std::string(fromDiff ? "diffupdate " : "fullupdate ") +
                        s.inboundDir + (fromDiff ? "NODEDIFF\n" : "NODELIST\n"));

            auto r = s.run({"/bin/sh", "-c", std::string("umask ") + umask + " && exec \"$0\""});

            ASSERT_EQ(r.exitCode, 0) << s.log();
            struct stat st {};
            ASSERT_EQ(::stat((s.nodelistDir + "NODELIST." + Scene::ext(s.today)).c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, std::string(umask) == "022" ? 0644u : 0600u);
        }
    }
}

}  // namespace
