// A full disk while a new list is written, by lpatch or by lrenew (a nodediff, a plain full list,
// an unpacker): under a file-size limit (the program sees EFBIG) and on a small tmpfs that fills
// up (ENOSPC). Always: the system's reason, exit 8, the old list intact, an earlier file of the new
// name kept, nothing partial under a list's name and no temporary file left.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>

#include "tests/support/updater_scene.h"
#include "tests/support/requirements.h"

namespace {

using testing_support::readFile;
using updater_scene::Scene;

// Runs in the child before the program: writes beyond `bytes` fail with EFBIG (SIGXFSZ ignored).
std::function<void()> fileSizeLimit(rlim_t bytes) {
    return [bytes] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}

// A tmpfs of `kilobytes` mounted on `dir` for the scope; mounted() is false where mounting is
// refused (no privilege).
class SmallTmpfs {
public:
    SmallTmpfs(const std::string& dir, int kilobytes) : dir_(dir) {
        std::string options = "size=" + std::to_string(kilobytes) + "k";
        mounted_ = ::mount("lkit-test", dir_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallTmpfs() {
        if (mounted_) ::umount2(dir_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }

private:
    std::string dir_;
    bool mounted_ = false;
};

// Where the disk fills up: each is a test of its own, so a refused tmpfs skips (or, under
// LKIT_REQUIRE=tmpfs, fails) only its half.
enum class Limit { FileSize, Tmpfs };

class FullDisk : public testing::TestWithParam<Limit> {};

// lpatch with -n -d beside an earlier file of the new list's name.
TEST_P(FullDisk, LpatchReportsTheReasonAndKeepsEverything) {
    Limit limit = GetParam();
    SCOPED_TRACE(limit == Limit::FileSize ? "file-size limit" : "full tmpfs");
    testing_support::TempDir root;
    std::string dir = root.file("nl");
    ::mkdir(dir.c_str(), 0755);
    SmallTmpfs tmpfs(dir, 160);
    if (limit == Limit::Tmpfs && !tmpfs.mounted()) LKIT_SKIP_UNLESS_REQUIRED("tmpfs", "mounting a tmpfs is refused here");
    dir += "/";
    auto issues = Scene::chain(Scene::list(2452895, 1, 1300), 2452895, 1);  // about 100 KB each
    Scene::put(dir, "NODELIST.255", issues[0].list);
    Scene::put(dir, "NODEDIFF.262", issues[1].diff);
    Scene::put(dir, "NODELIST.262", "an earlier file of this name\r\n");
    std::vector<std::string> before = testing_support::listDir(dir);

    auto r = testing_support::runProgram({LPATCH_PATH, "-n", "-d", dir + "NODELIST.255", dir + "NODEDIFF.262"}, "",
                                         {}, limit == Limit::FileSize ? fileSizeLimit(50000) : nullptr);

    EXPECT_EQ(r.exitCode, 8);
    EXPECT_EQ(r.err, "Cannot write " + dir + "NODELIST.262: " +
                         (limit == Limit::FileSize ? "File too large" : "No space left on device") +
                         ".\nProcessing aborted.\n");
    EXPECT_EQ(testing_support::listDir(dir), before);
    EXPECT_EQ(readFile(dir + "NODELIST.255"), issues[0].list);
    EXPECT_EQ(readFile(dir + "NODEDIFF.262"), issues[1].diff);
    EXPECT_EQ(readFile(dir + "NODELIST.262"), "an earlier file of this name\r\n");
}

// lrenew whose differ, copy or unpacker meets the full disk.
TEST_P(FullDisk, LrenewReportsTheReasonAndKeepsTheList) {
    enum class Update { Nodediff, PlainFullList, PackedFullList };
    Limit limit = GetParam();
    for (Update update : {Update::Nodediff, Update::PlainFullList, Update::PackedFullList}) {
        SCOPED_TRACE(std::string(limit == Limit::FileSize ? "file-size limit, " : "full tmpfs, ") +
                     (update == Update::Nodediff ? "nodediff" : update == Update::PlainFullList ? "plain full list"
                                                                                               : "packed full list"));
        Scene s;
        SmallTmpfs tmpfs(s.nodelistDir, 200);
        if (limit == Limit::Tmpfs && !tmpfs.mounted()) LKIT_SKIP_UNLESS_REQUIRED("tmpfs", "mounting a tmpfs is refused here");
        std::int32_t old = s.today - 7;
        auto issues = Scene::chain(Scene::list(old, 1, 1300), old, 1);
        std::string oldName = "NODELIST." + Scene::ext(old);
        Scene::put(s.nodelistDir, oldName, issues[0].list);
        if (limit == Limit::Tmpfs)  // what is left is less than a list
            Scene::put(s.nodelistDir, ".filler", std::string(60000, 'x'));
        std::string name = "NODELIST." + Scene::ext(s.today);
        std::string statements = "nodelist NODELIST\nfullupdate " + s.inboundDir + "NODELIST\n";
        if (update == Update::Nodediff) {
            Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
            statements += "diffupdate " + s.inboundDir + "NODEDIFF\n";
        } else {
            Scene::put(s.inboundDir, name, issues[1].list);
            if (update == Update::PackedFullList) {
                Scene::pack(s.inboundDir, "zip -q", "NODELIST.Z" + Scene::ext(s.today).substr(1), name);
                statements = updater_scene::kZipUnpack + statements;
            }
        }
        s.configure(statements);
        std::vector<std::string> before = s.nodelistFiles();

        auto r = testing_support::runProgram({LRENEW_PATH}, s.root.path(), s.environment(),
                                             limit == Limit::FileSize ? fileSizeLimit(50000) : nullptr);

        std::string log = s.log();
        EXPECT_EQ(r.exitCode, 8) << log;
        std::string reason = limit == Limit::FileSize ? "File too large" : "No space left on device";
        if (update == Update::Nodediff)  // lpatch writes into a work directory of the pass
            EXPECT_NE(updater_scene::lineWith(log, "> Cannot write " + s.nodelistDir + "lrenew.tmp/step.")
                          .find("/" + name + ": " + reason + "."),
                      std::string::npos)
                << log;
        else if (update == Update::PlainFullList)
            EXPECT_NE(log.find("cannot copy " + s.inboundDir + name + " to " + s.nodelistDir + name + ": " + reason),
                      std::string::npos)
                << log;
        else
            EXPECT_NE(log.find("Unpacker returned exit code '"), std::string::npos) << log;
        EXPECT_NE(log.find(": FAILED ("), std::string::npos) << log;
        // The outcome line on standard error (what cron mails) carries the same reason.
        EXPECT_NE(r.err.find(update == Update::PackedFullList ? std::string("the unpacker of ") : ": " + reason),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(s.nodelistFiles(), before) << log;
        EXPECT_EQ(readFile(s.nodelistDir + oldName), issues[0].list);
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, FullDisk, testing::Values(Limit::FileSize, Limit::Tmpfs),
                         [](const testing::TestParamInfo<Limit>& info) {
                             return std::string(info.param == Limit::FileSize ? "FileSizeLimit" : "Tmpfs");
                         });

}  // namespace
