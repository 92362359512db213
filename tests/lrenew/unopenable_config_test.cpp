// A configuration file that is found but cannot be opened when it is read: lrenew reports it on
// standard error, opens no log and ends with 8. As root every file opens, so the second open of
// the file is made to fail through the platform layer.

#include <gtest/gtest.h>

#include <cerrno>

#include "helpers/env.h"
#include "src/lrenew/update_driver.h"
#include "tests/support/test_support.h"

namespace {

class SecondOpenFails : public PosixEnv {
public:
    std::string path;
    int opens = 0;
    std::FILE* openStream(const std::string& name, const char* mode) override {
        if (name == path && ++opens == 2) {
            errno = EACCES;
            return nullptr;
        }
        return PosixEnv::openStream(name, mode);
    }
    std::optional<std::string> variable(const std::string& name) override {
        if (name == "MESHRC") return path;
        return PosixEnv::variable(name);
    }
};

TEST(UpdateDriver, ConfigurationFoundButNotOpenable) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir.file("meshrc"), "logfiledir " + dir.path() + "\n");
    SecondOpenFails failing;
    failing.path = dir.file("meshrc");
    ScopedEnv scoped(&failing);
    char name[] = "lrenew";
    char* argv[] = {name, nullptr};
    testing::internal::CaptureStderr();
    int code = lrenewMain(1, argv);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 8);
    EXPECT_EQ(err, "Can't open config file " + failing.path + ": Permission denied!\n"
                   "Fatal: Cannot open meshrc.\n");
    EXPECT_FALSE(testing_support::exists(dir.file("lkit.log")));
}

}  // namespace
