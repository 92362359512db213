// What other users or other systems put in the inbound: only regular files are taken, a child
// cannot hold the pass nor fill the disk, a list from the future is not applied, a plain full
// update gives nothing away, a name cannot split a line; the old list always stays.

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <gtest/gtest.h>

#include "tests/support/updater_scene.h"

namespace {

using updater_scene::Scene;

struct HostileCase {
    const char* name;
    const char* logged;        // the line that says why nothing was taken
    const char* unpack;        // an unpack statement, or ""
    std::map<std::string, std::optional<std::string>> vars;
};

// Places today's update in the inbound the way case `name` attacks.
void placeAttack(Scene& s, const std::string& name, const std::string& diff) {
    std::string plain = s.inboundDir + "NODEDIFF." + Scene::ext(s.today);
    if (name == "SymbolicLink") {
        Scene::put(s.root.path() + "/", "elsewhere", diff);
        ASSERT_EQ(::symlink((s.root.path() + "/elsewhere").c_str(), plain.c_str()), 0);
    } else if (name == "Fifo") {
        ASSERT_EQ(::mkfifo(plain.c_str(), 0666), 0);
    } else if (name == "Directory") {
        ASSERT_EQ(::mkdir(plain.c_str(), 0755), 0);
    } else if (name == "ListFromTheFuture") {
        // The nodediff's new header says a year from now.
        std::string future = diff;
        std::size_t year = future.find(" -- ", future.find('\n'));
        future.replace(year - 4, 4, std::to_string(std::stoi(future.substr(year - 4, 4)) + 1));
        Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), future);
    } else if (name == "UnpackerThatNeverEnds") {
        Scene::put(s.inboundDir, "NODEDIFF.Z" + Scene::ext(s.today).substr(1), "PK\x03\x04 never unpacked");
    } else if (name == "ArchiveThatFillsTheDisk") {
        // A small archive of the week's nodediff and four members of 1 MiB each.
        std::string stage = s.root.path() + "/stage/";
        ::mkdir(stage.c_str(), 0755);
        Scene::put(stage, "NODEDIFF." + Scene::ext(s.today), diff);
        std::vector<std::string> zip{"zip", "-q", s.inboundDir + "NODEDIFF.Z" + Scene::ext(s.today).substr(1),
                                     "NODEDIFF." + Scene::ext(s.today)};
        for (int i = 0; i < 4; ++i) {
            Scene::put(stage, "filler" + std::to_string(i), std::string(1 << 20, '\0'));
            zip.push_back("filler" + std::to_string(i));
        }
        ASSERT_EQ(testing_support::runProgram(zip, stage).exitCode, 0);
    }
}

TEST(HostileInbound, NothingButARegularFileIsTakenAndNothingHoldsThePass) {
    const HostileCase cases[] = {
        {"SymbolicLink", "a symbolic link, not a regular file", "", {}},
        {"Fifo", "a FIFO, not a regular file", "", {}},
        {"Directory", "a directory, not a regular file", "", {}},
        {"ListFromTheFuture", "more than 14 days after today", "", {}},
        {"UnpackerThatNeverEnds", "did not end within 1 seconds",
         "unpack \"yes Overwrite $a $p\" 0 504b0304\n", {{"LRENEW_CHILD_TIMEOUT", "1"}}},
        // Each member is within the size limit; all of them together are not.
        {"ArchiveThatFillsTheDisk", "went beyond the size budget of the pass", updater_scene::kZipUnpack,
         {{"LRENEW_SIZE_LIMIT", "2M"}}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        auto issues = s.putInstanceAndWeeks(7, 1);
        placeAttack(s, c.name, issues[1].diff);
        s.configure(std::string(c.unpack) + "nodelist NODELIST\n" + s.diffUpdateLine());

        auto started = std::chrono::steady_clock::now();
        auto r = s.run({}, c.vars);
        auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

        EXPECT_EQ(r.exitCode, 8) << s.log();
        EXPECT_NE(s.log().find(c.logged), std::string::npos) << s.log();
        EXPECT_LT(s.log().size(), 200000u);
        EXPECT_LT(seconds, 10.0);
        EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{"NODELIST." + Scene::ext(s.today - 7)});
    }
}

// A lock file the run must not use stops the run, and --check gives the same verdict in the same
// words; neither touches the list.
TEST(HostileInbound, LockFileOfAnotherKindIsRefused) {
    struct Case {
        const char* name;
        bool needsRoot;
        void (*arrange)(const std::string& lockPath);
        const char* reason;
    };
    for (const Case& c : {Case{"a link", false, [](const std::string& lock) { ASSERT_EQ(::symlink("/etc/passwd", lock.c_str()), 0); },
                               "a symbolic link, not a regular file"},
                          Case{"another user's", true,
                               [](const std::string& lock) {
                                   testing_support::writeFile(lock, "");
                                   ASSERT_EQ(::chown(lock.c_str(), 65534, 65534), 0);
                               },
                               "owned by user 65534, not by user 0"}}) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) continue;  // only root can give a file away
        Scene s;
        s.putInstanceAndWeeks(7, 1);
        s.configure("nodelist NODELIST\n" + s.diffUpdateLine());
        std::string lock = s.nodelistDir + "lrenew.lock";
        c.arrange(lock);

        auto check = s.check();
        auto r = s.run();

        std::string said = "lrenew: cannot use the lock file " + lock + ": " + c.reason + "\n";
        EXPECT_EQ(r.exitCode, 8);
        EXPECT_EQ(r.err, said);
        EXPECT_EQ(check.exitCode, 8);
        EXPECT_NE(check.out.find(said + "A run would exit with 8.\n"), std::string::npos) << check.out;
        EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{"NODELIST." + Scene::ext(s.today - 7)});
    }
}

// A plain full update is taken like the inbound: a hard link to a file others may not read is
// refused (it could be a secret linked into the inbound), and a copy is never more open than its
// source.
TEST(HostileInbound, PlainFullUpdateGivesNothingAway) {
    Scene s;
    s.configure("nodelist PNTLIST\nfullupdate " + s.inboundDir + "PNT.LST\n");
    std::string secret = s.root.path() + "/secret";
    Scene::put(s.root.path() + "/", "secret", "; not for everyone\r\n");
    ::chmod(secret.c_str(), 0600);
    ASSERT_EQ(::link(secret.c_str(), (s.inboundDir + "PNT.LST").c_str()), 0);

    auto r = s.run();

    EXPECT_EQ(r.exitCode, 8) << s.log();
    EXPECT_NE(s.log().find("Not taking " + s.inboundDir + "PNT.LST: a hard link (2 names) to a file others may not read"),
              std::string::npos)
        << s.log();
    EXPECT_FALSE(testing_support::exists(s.nodelistDir + "PNTLIST"));

    ::unlink((s.inboundDir + "PNT.LST").c_str());
    Scene::put(s.inboundDir, "PNT.LST", "; points of the group\r\n");
    ::chmod((s.inboundDir + "PNT.LST").c_str(), 0640);
    r = s.run({"/bin/sh", "-c", "umask 022 && exec \"$0\""});

    EXPECT_EQ(r.exitCode, 0) << s.log();
    struct stat st {};
    ASSERT_EQ(::stat((s.nodelistDir + "PNTLIST").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A newline in an inbound file's name cannot split a line of the log or of what cron mails.
TEST(HostileInbound, ControlCharactersInANameAreShownEscaped) {
    Scene s;
    s.putInstanceAndWeeks(7, 0);
    std::string name = "NODEDIFF.\n" + Scene::ext(s.today).substr(1);
    Scene::put(s.inboundDir, name, "not an archive\r\n");
    s.configure(std::string(updater_scene::kZipUnpack) + "nodelist NODELIST\n" + s.diffUpdateLine());

    auto r = s.run();

    EXPECT_EQ(r.exitCode, 8) << s.log();
    EXPECT_NE(s.log().find("Did not find an appropriate unpacker for " + s.inboundDir + "NODEDIFF.\\n"), std::string::npos)
        << s.log();
    EXPECT_EQ(updater_scene::countOf(r.err, "\n"), 1u) << r.err;
    EXPECT_NE(r.err.find("NODEDIFF.\\n"), std::string::npos) << r.err;
}

}  // namespace
