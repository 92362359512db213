// The indexes of areas by name: duplicates found, names looked up without regard to case, areas
// added after loading, and each record with indexes of its own.

#include "config/record/area_index.h"

#include <gtest/gtest.h>

#include <memory>

#include "config/record/lookups.h"

namespace {

std::unique_ptr<ConfigRecord> recordWithAreas() {
    auto config = std::make_unique<ConfigRecord>();
    config->echoAreas.resize(2);
    config->echoAreas[0].areaName = "Fido.Test";
    config->echoAreas[1].areaName = "other";
    config->localAreas.resize(1);
    config->localAreas[0].areaName = "LOCAL";
    config->fileAreas.resize(1);
    config->fileAreas[0].areaName = "fido.test";  // a file area may share an echo area's name
    return config;
}

TEST(AreaIndexes, DuplicateNamesAreFound) {
    auto config = recordWithAreas();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(rebuildAreaIndexes(*config));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(&areaByName(*config, "FIDO.TEST"), &config->echoAreas[0]);
    EXPECT_EQ(&areaByName(*config, "fido.test"), &config->echoAreas[0]) << "the same, from memory";
    EXPECT_EQ(&areaByName(*config, "local"), &config->localAreas[0]);
    EXPECT_EQ(fileAreaByName(*config, "Fido.Test"), &config->fileAreas[0]);

    config->localAreas[0].areaName = "OTHER";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(rebuildAreaIndexes(*config));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nArea [OTHER]  defined twice\n");

    config->localAreas[0].areaName = "LOCAL";
    config->fileAreas.push_back(config->fileAreas[0]);
    config->fileAreas[1].areaName = "FIDO.test";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(rebuildAreaIndexes(*config));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nFileArea [FIDO.test]  defined twice\n");
}

// The lists grow (and move) while areas are added: every area stays found where it now is.
TEST(AreaIndexes, AreasAddedAfterLoadingAreIndexedAndTheOthersStayFound) {
    auto config = recordWithAreas();
    ASSERT_TRUE(rebuildAreaIndexes(*config));
    EXPECT_EQ(&areaByName(*config, "other"), &config->echoAreas[1]);  // remembered
    for (int i = 0; i < 100; ++i) {
        config->echoAreas.emplace_back().areaName = "New" + std::to_string(i);
        ASSERT_TRUE(indexEchoArea(*config, config->echoAreas.back()));
        config->fileAreas.emplace_back().areaName = "Files" + std::to_string(i);
        ASSERT_TRUE(indexFileArea(*config, config->fileAreas.back()));
    }
    EXPECT_EQ(&areaByName(*config, "OTHER"), &config->echoAreas[1]);
    EXPECT_EQ(&areaByName(*config, "new57"), &config->echoAreas[59]);
    EXPECT_EQ(fileAreaByName(*config, "files99"), &config->fileAreas.back());

    // A name already there (in any case) is refused and the area indexed first stays.
    config->localAreas.emplace_back().areaName = "NEW7";
    EXPECT_FALSE(indexEchoArea(*config, config->localAreas.back()));
    EXPECT_EQ(&areaByName(*config, "new7"), &config->echoAreas[9]);
    config->localAreas.back().areaName = "Local2";
    EXPECT_TRUE(indexEchoArea(*config, config->localAreas.back()));
    EXPECT_EQ(&areaByName(*config, "LOCAL2"), &config->localAreas[1]);
    AreaRecord elsewhere;
    elsewhere.areaName = "elsewhere";
    EXPECT_FALSE(indexEchoArea(*config, elsewhere)) << "not an area of the record";
    EXPECT_FALSE(indexEchoArea(*config, config->badArea));

    releaseAreaIndexes(*config);
    EXPECT_EQ(&areaByName(*config, "other"), &config->badArea);
    EXPECT_EQ(fileAreaByName(*config, "files1"), nullptr);
}

TEST(AreaIndexes, EachRecordFindsItsOwnAreasAndOutlivesTheOther) {
    auto first = recordWithAreas();
    auto second = recordWithAreas();
    ASSERT_TRUE(rebuildAreaIndexes(*first));
    ASSERT_TRUE(rebuildAreaIndexes(*second));
    EXPECT_EQ(&areaByName(*first, "local"), &first->localAreas[0]);
    EXPECT_EQ(&areaByName(*second, "local"), &second->localAreas[0]);
    first.reset();
    EXPECT_EQ(&areaByName(*second, "local"), &second->localAreas[0]);
    EXPECT_EQ(fileAreaByName(*second, "FIDO.TEST"), &second->fileAreas[0]);

    // A record moved into another keeps its indexes working.
    ConfigRecord moved = std::move(*second);
    second.reset();
    EXPECT_EQ(&areaByName(moved, "fido.test"), &moved.echoAreas[0]);
    EXPECT_EQ(fileAreaByName(moved, "fido.test"), &moved.fileAreas[0]);
}

}  // namespace
