// Overlapping runs on one nodelist directory: one pass at a time, the other waits or gives up
// and says why; the list is always whole and right. The other run is a helper process that holds
// the lock, so the overlap never depends on timing.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/updater_scene.h"

namespace {

using testing_support::readFile;
using updater_scene::countOf;
using updater_scene::Scene;

// A helper process holds the pass lock, as another run would, until the run under test says it
// waits for it; then the run gets the lock and installs the list. No timing decides whether the
// two overlap.
TEST(PassLock, RunWaitsForTheHolderAndThenUpdates) {
    Scene s;
    std::int32_t old = s.today - 7;
    std::string oldList = Scene::list(old, 5, 2000), newList = Scene::list(s.today, 6, 2000);
    std::string plain = "NODELIST." + Scene::ext(s.today);
    Scene::put(s.nodelistDir, "NODELIST." + Scene::ext(old), oldList);
    Scene::put(s.inboundDir, plain, newList);
    Scene::pack(s.inboundDir, "zip -q", "NODELIST.Z" + Scene::ext(s.today).substr(1), plain);
    s.configure(std::string(updater_scene::kZipUnpack) + "nodelist NODELIST\nfullupdate " + s.inboundDir +
                "NODELIST\n");
    const std::string waiting = "Waiting for the lrenew run that works in " + s.nodelistDir;

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {  // the helper: take the lock, say so, hold it until the run waits (60 s at most)
        int fd = ::open((s.nodelistDir + "lrenew.lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(2);
        if (::write(ready[1], "x", 1) != 1) ::_exit(2);
        for (int i = 0; i < 6000; ++i) {
            if (s.log().find(waiting) != std::string::npos) ::_exit(0);
            ::usleep(10000);
        }
        ::_exit(1);
    }
    ::close(ready[1]);
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the helper could not take the lock";
    ::close(ready[0]);

    auto r = s.run();

    int status = 0;
    ::waitpid(holder, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run never waited for the helper";
    EXPECT_EQ(r.exitCode, 0) << s.log();
    EXPECT_EQ(countOf(s.log(), waiting), 1u) << s.log();
    EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{plain}) << s.log();
    EXPECT_EQ(readFile(s.nodelistDir + plain), newList);
}

TEST(PassLock, RunThatCannotGetTheLockGivesUpAndSaysWhy) {
    Scene s;
    auto issues = s.putInstanceAndWeeks(7, 1);
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
    s.configure("nodelist NODELIST\ndiffupdate " + s.inboundDir + "NODEDIFF\n");
    int held = ::open((s.nodelistDir + "lrenew.lock").c_str(), O_RDONLY | O_CREAT, 0600);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    auto r = s.run({}, {{"LRENEW_LOCK_WAIT", "1"}});

    EXPECT_EQ(r.exitCode, 8);
    // The holder is named: this test's process.
    EXPECT_NE(r.err.find("another run works in " + s.nodelistDir + " (process " + std::to_string(::getpid()) +
                         ", running for "),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("; gave up after 1 seconds\n"), std::string::npos) << r.err;
    EXPECT_NE(s.log().find("Another lrenew run works in " + s.nodelistDir), std::string::npos) << s.log();
    EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{"NODELIST." + Scene::ext(s.today - 7)});

    ::close(held);
    EXPECT_EQ(s.run().exitCode, 0) << s.log();
    EXPECT_EQ(readFile(s.nodelistDir + "NODELIST." + Scene::ext(s.today)), issues[1].list);
}

// A command run after the pass that leaves a process behind (a mailer restarted in the
// background) does not hold the next run's lock: no child starts with the lock's descriptor.
TEST(PassLock, ProcessLeftByTheOnChangeCommandDoesNotHoldTheNextRun) {
    Scene s;
    auto issues = s.putInstanceAndWeeks(7, 1);
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
    s.configure("nodelist NODELIST\n" + s.diffUpdateLine());
    std::string pidFile = s.root.file("left.pid");
    auto vars = s.environment({{"LRENEW_LOCK_WAIT", "1"}});

    auto first = testing_support::runProgram(
        {LRENEW_PATH, "--on-change", "sleep 60 </dev/null >/dev/null 2>&1 & echo $! > '" + pidFile + "'"},
        s.root.path(), vars);
    auto second = testing_support::runProgram({LRENEW_PATH}, s.root.path(), vars);
    std::optional<std::string> pid = testing_support::readFile(pidFile);
    if (pid) ::kill(std::stoi(*pid), SIGKILL);

    EXPECT_EQ(first.exitCode, 0) << s.log();
    ASSERT_TRUE(pid);
    EXPECT_EQ(second.exitCode, 0) << second.err << s.log();
    EXPECT_EQ(second.err, "");
}

}  // namespace
