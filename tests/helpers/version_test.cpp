#include "helpers/version.h"

#include <gtest/gtest.h>

TEST(GenVersionStr, StableBranchCarriesDate) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(GenVersionStr("lrenew", 1, 4, 0, 2, "18-09-03"), "lrenew/lnx 1.4.0-sta 18-09-03");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
