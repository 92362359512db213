// The indexes of areas by name: duplicates found, names looked up without regard to case.

#include "config/area_index.h"

#include <gtest/gtest.h>

#include <memory>

TEST(AreaIndexes, DuplicateNamesAreFound) {
    auto config = std::make_unique<ConfigRecord>();
    config->echoAreas.resize(2);
    config->echoAreas[0].areaName = "Fido.Test";
    config->echoAreas[1].areaName = "other";
    config->localAreas.resize(1);
    config->localAreas[0].areaName = "LOCAL";
    config->fileAreas.resize(1);
    config->fileAreas[0].areaName = "fido.test";  // a file area may share an echo area's name
    testing::internal::CaptureStderr();
    EXPECT_TRUE(rebuildAreaIndexes(*config));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The echo index also holds local areas, and lookups ignore case.
    EXPECT_EQ(indexedEchoArea("FIDO.TEST"), &config->echoAreas[0]);
    EXPECT_EQ(indexedEchoArea("local"), &config->localAreas[0]);
    EXPECT_EQ(indexedEchoArea("none"), nullptr);
    EXPECT_EQ(indexedFileArea("Fido.Test"), &config->fileAreas[0]);

    // OTHER now matches the echo area "other" without regard to case. The error names the later
    // area as it was written.
    config->localAreas[0].areaName = "OTHER";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(rebuildAreaIndexes(*config));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nArea [OTHER]  defined twice\n");

    config->localAreas[0].areaName = "LOCAL";
    // The copied file area, renamed FIDO.test, duplicates fido.test among the file areas. File
    // areas are checked apart from echo areas.
    config->fileAreas.push_back(config->fileAreas[0]);
    config->fileAreas[1].areaName = "FIDO.test";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(rebuildAreaIndexes(*config));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nFileArea [FIDO.test]  defined twice\n");
    // Drops the global indexes so that later tests start without them.
    releaseAreaIndexes();
}
