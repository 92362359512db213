// Why a subscription has its rights: the reasons must give the rights the loader computed, for
// every subscription of many random configurations, and name the rule that decided.

#include <gtest/gtest.h>

#include "config/loading.h"
#include "config/record/subscription_reasons.h"
#include "config/record/subscription_rights.h"
#include "helpers/text.h"
#include "tests/support/random_configuration.h"
#include "tests/support/captured_output.h"
#include "tests/support/config_harness.h"
#include "tests/support/memory_env.h"

using namespace testing_support;

namespace {

// Builds "yes" or "no" followed by " / reason" for each reason, the form the expected strings
// below are written in.
std::string reasonText(const RightReason& right) {
    std::string text = right.granted ? "yes" : "no";
    for (const std::string& reason : right.reasons) text += " / " + reason;
    return text;
}

// The rights the loader's rules give `sub` from the records as they stand after the load (the
// loader computed them where the link was read: a link statement or an area option after that
// point changes what the rules give now).
Subscription rulesNow(const ConfigRecord& config, const AreaRecord& area, Subscription sub) {
    // Rights are recomputed for a single copy of the subscription, so the loaded record is left
    // unchanged.
    computeEchoRights(config, area, std::span<Subscription>(&sub, 1));
    // Only areas stored in echoAreas get the readonly and writeonly rules below; a local area
    // returns with what computeEchoRights gave.
    if (&area < config.echoAreas.data() || &area >= config.echoAreas.data() + config.echoAreas.size()) return sub;
    // readonly pairs are applied first, then writeonly ones, each in order, so a later matching
    // pair overrides an earlier one.
    for (bool readOnly : {true, false}) {
        for (const MaskPair& pair : readOnly ? config.readOnly : config.writeOnly) {
            std::string areaMask = pair.areaMask;
            // An area mask starting with '!' grants the right instead of taking it; the '!' is
            // removed before matching.
            bool grant = !areaMask.empty() && areaMask[0] == '!';
            if (grant) areaMask.erase(0, 1);
            // The area mask is matched without regard to case, the link mask against the link's
            // address text with case.
            if (!wildMatchNoCase(*area.areaName, areaMask) || !wildMatch(addressText(config.links[sub.link].aka), pair.linkMask))
                continue;
            // readonly decides import and writeonly decides export_.
            if (readOnly) sub.import = grant;
            else sub.export_ = grant;
        }
    }
    return sub;
}

Subscription rulesNow(const ConfigRecord& config, const FileAreaRecord& area, Subscription sub) {
    // File areas only get the loader's file rules; no mask pairs are applied.
    computeFileRights(config, area, std::span<Subscription>(&sub, 1));
    return sub;
}

TEST(SubscriptionReasons, GiveTheRightsTheRulesGive) {
    int subscriptions = 0;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        MemoryEnv memory;
        // The random configuration and its include are placed under these directories.
        for (const char* dir : {"/", "/cfg", "/tmp"}) memory.addDirectory(dir);
        memory.put("/cfg/meshrc", random_configuration::configuration(seed));
        memory.put("/cfg/include.cfg", random_configuration::kIncludedConfiguration);
        ScopedEnv scoped(&memory);
        CapturedOutput quiet;
        ConfigLoadResult loaded = loadConfigWithStatus("/cfg/meshrc");
        quiet.stop();
        // A seed whose configuration is refused has no record and is skipped.
        if (!loaded.config) continue;
        const ConfigRecord& config = *loaded.config;
        SCOPED_TRACE("seed " + std::to_string(seed) + ":\n" + *memory.get("/cfg/meshrc"));
        auto expectSame = [&](const auto& area, const Subscription& sub, const SubscriptionReasons& reasons) {
            ++subscriptions;
            // The rights are taken from the rules as the records stand now, not from the stored
            // subscription.
            const Subscription now = rulesNow(config, area, sub);
            EXPECT_EQ(reasons.exportRight.granted, now.export_) << *area.areaName << " " << reasonText(reasons.exportRight);
            EXPECT_EQ(reasons.importRight.granted, now.import) << *area.areaName << " " << reasonText(reasons.importRight);
            // A right taken away names why.
            for (const RightReason* right : {&reasons.exportRight, &reasons.importRight})
                EXPECT_TRUE(right->granted || !right->reasons.empty());
        };
        // Local areas use echo reasons too; rulesNow skips the mask pairs for them because they
        // are not in echoAreas.
        for (const std::vector<AreaRecord>* areas : {&config.echoAreas, &config.localAreas})
            for (const AreaRecord& area : *areas)
                for (const Subscription& sub : area.downlinks)
                    expectSame(area, sub, echoSubscriptionReasons(config, area, sub));
        for (const FileAreaRecord& area : config.fileAreas)
            for (const Subscription& sub : area.downlinks)
                expectSame(area, sub, fileSubscriptionReasons(config, area, sub));
        // The first failing seed ends the loop, so only that configuration shows in the trace.
        if (testing::Test::HasFailure()) break;
    }
    // Guards that the seeds really produced enough subscriptions to compare.
    EXPECT_GT(subscriptions, 1000);
}

using SubscriptionReasonWords = ConfigHarness;

TEST_F(SubscriptionReasonWords, NameTheRuleThatDecided) {
    // Hub has accessgrp A,B, Down is paused at level 1, and Opt has optional group F with import
    // off; the area needs group F and read level 3, and -w follows Opt's address.
    ConfigRun r = load("address 2:5020/9\npublicgroup P\n"
                       "link Hub\naka 2:5020/1\naccessgrp A,B\n"
                       "link Down\naka 2:5020/2\nlevel 1\npause\n"
                       "link Opt\naka 2:5020/3\noptgrp F\nimport off\n"
                       "echoarea F.AREA passthrough -g F -lr 3 2:5020/1 2:5020/2 2:5020/3 -w\n"
                       "readonly 2:5020/1 !F.*\n");
    ASSERT_TRUE(r.config) << r.out << r.err;
    const AreaRecord& area = r.config->echoAreas[0];
    auto words = [&](std::size_t i) {
        SubscriptionReasons reasons = echoSubscriptionReasons(*r.config, area, area.downlinks[i]);
        return reasonText(reasons.exportRight) + " | " + reasonText(reasons.importRight);
    };
    // Hub's export is denied by group and level, while its import is restored by the readonly pair
    // whose "!" grants.
    EXPECT_EQ(words(0), "no / area group F is not in the link's accessgrp A,B nor in publicgroup P"
                        " / the area's -lr 3 is above the link's level 0"
                        " | yes / readonly 2:5020/1 !F.* gives it back");
    // Down has no accessgrp, so the group rule denies both rights; pause and level add reasons to
    // export only.
    EXPECT_EQ(words(1), "no / area group F is not in publicgroup P, and the link has no accessgrp"
                        " / the link's echo areas are paused / the area's -lr 3 is above the link's level 1"
                        " | no / area group F is not in publicgroup P, and the link has no accessgrp");
    // Opt's group F is optional, so the group does not deny; import off does, and -w takes export.
    EXPECT_EQ(words(2), "no / the area's -lr 3 is above the link's level 0 / -w after the link on the area's line"
                        " | no / area group F is one of the link's optgrp F, and the link has import off");
}

}  // namespace
