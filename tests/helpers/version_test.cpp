/*
 * Pins both what GenVersionStr returns and exactly what it prints to standard error, one table row
 * per combination of minor, patchlevel and branch. A changed suffix, a dropped date, or a warning
 * that is missing or new therefore fails its own row.
 */
#include "helpers/version.h"

#include <gtest/gtest.h>

namespace {

TEST(GenVersionStr, Branches) {
    // In the table, branch 1 yields -cur, 2 yields -sta, 3 yields -rel with no date, and 7 yields
    // no suffix at all. An empty messages string means the values are valid for that branch.
    struct Case {
        unsigned minor, patchlevel, branch;
        const char* text;
        const char* messages;
    } cases[] = {
        {4, 0, 2, "lrenew/lnx 1.4.0-sta 18-09-03", ""},
        {4, 0, 3, "lrenew/lnx 1.4.0-rel", ""},
        {5, 0, 1, "lrenew/lnx 1.5.0-cur 18-09-03", ""},
        {4, 2, 1, "lrenew/lnx 1.4.2-cur 18-09-03",
         "version:183: illegal usage of GenVersionStr(): minor value for current branch must be odd!\n"
         "version:186: illegal usage of GenVersionStr(): patchlevel value for current branch must be zero!\n"},
        {5, 0, 2, "lrenew/lnx 1.5.0-sta 18-09-03",
         "version:192: illegal usage of GenVersionStr(): minor value for stable branch must be even!\n"},
        {5, 1, 3, "lrenew/lnx 1.5.1-rel",
         "version:197: illegal usage of GenVersionStr(): minor value for release branch must be even!\n"},
        {4, 0, 7, "lrenew/lnx 1.4.0 18-09-03", ""},  // an unknown branch has no suffix
    };
    for (const Case& c : cases) {
        // Capture starts anew for each case, so the warnings of one call are never compared with
        // another case's text.
        testing::internal::CaptureStderr();
        EXPECT_EQ(GenVersionStr("lrenew", 1, c.minor, c.patchlevel, c.branch, "18-09-03"), c.text);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.messages) << c.text;
    }
    EXPECT_EQ(GenVersionStr("lpatch", 1, 4, 0, 2, "18-09-03"), "lpatch/lnx 1.4.0-sta 18-09-03");
}

}  // namespace
