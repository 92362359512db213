// Whether two configuration file names denote one file.

#include <gtest/gtest.h>

#include <unistd.h>

#include "config/reading/config_files.h"
#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

using ConfigFileIdentity = ConfigHarness;

// sameConfigFile returns 0 when both names reach one file, as through a hard link or a path that
// goes up and back into the directory. Names differing only in case, one of them never written,
// are different files.
TEST_F(ConfigFileIdentity, SameConfigFileNeedsOneFile) {
    makeFile("links.cfg", "");
    makeFile("Links.cfg", "");
    ASSERT_EQ(link(file("links.cfg").c_str(), file("hard.cfg").c_str()), 0);
    EXPECT_EQ(sameConfigFile(file("links.cfg"), file("hard.cfg")), 0);
    EXPECT_EQ(sameConfigFile(file("links.cfg"), dir() + "/../" +
                                                        dir().substr(dir().rfind('/') + 1) +
                                                        "/links.cfg"),
              0);
    EXPECT_NE(sameConfigFile(file("links.cfg"), file("Links.cfg")), 0);
    EXPECT_NE(sameConfigFile(file("links.cfg"), file("LINKS.CFG")), 0);
}

}  // namespace
