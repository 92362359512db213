// lrenew on a station's whole shared configuration: every statement with a handler is in it,
// it loads without a word through the real program, which updates its list, and the record
// loaded from it holds what each statement set.

#include <gtest/gtest.h>

#include <set>

#include "config/dispatch/keyword_table.h"
#include "config/loading.h"
#include "config/record/lookups.h"
#include "tests/support/whole_configuration.h"
#include "tests/support/config_harness.h"

namespace {

using updater_scene::Scene;
using namespace testing_support;

// The set holds each keyword of every text the whole configuration writes, so a count of 1 means
// the keyword is used at least once, however often.
TEST(WholeConfiguration, UsesEveryKeywordThatHasAHandler) {
    Scene s;
    std::set<std::string> used;
    for (const std::string& text : whole_configuration::configure(s))
        for (const std::string& keyword : whole_configuration::keywordsOf(text)) used.insert(keyword);
    std::size_t withHandler = 0;
    for (const KeywordEntry& entry : keywordTable()) {
        if (entry.handler == nullptr) continue;
        ++withHandler;
        EXPECT_EQ(used.count(entry.name), 1u) << entry.name;
    }
    // Pins how many table entries have a handler: a handler added to the table fails here until
    // this number and the whole configuration are brought up to it.
    EXPECT_EQ(withHandler, 252u);
    // Directives are checked by name on their own, and each needs at least one use.
    for (const char* directive : {"include", "set", "if", "elseif", "elif", "else", "endif", "ifdef",
                                  "ifndef", "commentchar"})
        EXPECT_EQ(used.count(directive), 1u) << directive;
}

TEST(WholeConfiguration, LoadsSilentlyThroughLrenewAndTheListIsUpdated) {
    Scene s;
    auto issues = s.putInstanceAndWeeks(7, 1);
    s.put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
    whole_configuration::configure(s);

    // The root variable is passed so that the configuration's paths resolve under the scene's
    // root.
    auto r = s.run({}, {{whole_configuration::kRootVariable, s.root.path()}});

    s.expectSilentRunLeaving(r, issues[1].list);
}

// SetUp writes the whole configuration, points the root variable at the scene and loads the meshrc
// with all output captured. It keeps the record, the status, and stdout followed by stderr for the
// tests. Each test gets a fresh fixture and so its own load.
class LoadedWholeConfiguration : public ::testing::Test {
protected:
    void SetUp() override {
        whole_configuration::configure(s);
        // scopedEnv already holds a pointer to variables, so an entry set here is seen through it
        // during the load.
        variables.vars[whole_configuration::kRootVariable] = s.root.path();
        CapturedOutput output;
        ConfigLoadResult result = loadConfigWithStatus(s.root.file("meshrc"));
        output.stop();
        out = output.out() + output.err();
        config = std::move(result.config);
        exitStatus = result.exitStatus;
    }
    // The record is released while the scene and the environment it was loaded under still exist.
    void TearDown() override { config.reset(); }

    // `name` under the configuration's directory.
    std::string d(const std::string& name) const { return s.root.path() + "/" + name; }

    Scene s;
    VariablesEnv variables;
    // Declared after variables, so it is built on an already constructed object. Members are
    // destroyed in reverse order, so it is undone before variables goes away.
    ScopedEnv scopedEnv{&variables};
    std::unique_ptr<ConfigRecord> config;
    int exitStatus = 0;
    std::string out;
};

// The later tests only assert that the record exists; this one also demands status 0 and no output
// at all, which is the silent load.
TEST_F(LoadedWholeConfiguration, GlobalValuesOfEveryKind) {
    ASSERT_NE(config, nullptr) << out;
    EXPECT_EQ(exitStatus, 0);
    EXPECT_EQ(out, "");
    const ConfigRecord& c = *config;

    // Strings and quoted strings, with variables and a changed comment character.
    EXPECT_EQ(c.name, "Test Station");
    EXPECT_EQ(c.location, "Moscow, Russia");
    EXPECT_EQ(c.origin, "Test Station # Moscow");
    EXPECT_EQ(c.areafixOrigin, "Robot origin");
    EXPECT_EQ(c.tossingExt, "pkt");
    EXPECT_EQ(c.sendMailCmd, "/usr/sbin/sendmail -t");
    // Paths, the path list, files.
    EXPECT_EQ(c.inbound, d("in/"));
    EXPECT_EQ(c.outbound, d("out/"));
    // d("") is the root with a trailing slash, so the temporary directory is the configuration's
    // own directory.
    EXPECT_EQ(c.tempDir, d(""));
    // Unlike the other paths, this value is expected exactly as written, not placed under the
    // root.
    EXPECT_EQ(c.passFileAreaDir, "passthrough");
    EXPECT_EQ(bracketed(c.publicDirs), "[" + d("pub/") + "]");
    EXPECT_EQ(c.areafixHelp, d("areafix.hlp"));
    EXPECT_EQ(c.intab, d("in.tab"));
    // Numbers of each kind, booleans and the version.
    EXPECT_EQ(c.versionMajor, 1);
    EXPECT_EQ(c.versionMinor, 9);
    EXPECT_EQ(c.areafixMsgSize, 16);
    EXPECT_EQ(c.forwardRequestTimeout, 7) << "0 becomes 7 after loading";
    EXPECT_EQ(c.killedRequestTimeout, 5);
    EXPECT_EQ(c.fileDescPos, 4u);
    EXPECT_EQ(c.logPerm, 0640);
    EXPECT_EQ(c.fileAreaCreatePerms, 0755);
    EXPECT_EQ(c.seqOutrun, 1209600);
    // The seven flags are compared as one vector so that a failure shows them all at once; the
    // last two are expected off.
    EXPECT_EQ(std::vector<int>({c.carbonAndQuit, c.carbonKeepSb, c.carbonOut, c.excludePassthroughCarbon,
                                c.carbonExcludeFwdFrom, c.logEchoToScreen, c.packNetmailOnScan}),
              std::vector<int>({1, 1, 1, 1, 1, 0, 0}));
    // Addresses (one from a condition), levels, lists, flags.
    EXPECT_EQ(addressList(c.addresses), "2:5020/1042.0 2:5020/1042.1 2:5020/1042.2 ");
    EXPECT_EQ(c.screenLogLevels, "9ABC");
    EXPECT_EQ(bracketed(c.publicGroups), "[A][B]");
    EXPECT_EQ(c.areafixReportsAttr, 0x101);
    EXPECT_EQ(c.areafixReportsFlags, "CFM");
    EXPECT_EQ(c.filefixReportsAttr, 0x2);
    EXPECT_EQ(c.filefixReportsFlags, "IMM");
    EXPECT_EQ(addressList(c.addToSeen), "0:5020/1.0 0:5020/2.0 ");
    EXPECT_EQ(bracketed(c.uueEchoGroups), "[U1][U2]");
    // Enumerations.
    EXPECT_EQ(std::vector<int>({c.dupeBaseType, c.areasMaxDupeAge, c.createAreasCase,
                                c.areasFileNameCase, c.convertLongNames, c.convertShortNames,
                                c.bundleNameStyle, c.linkWithImportLog, c.kludgeAreaNetmail}),
              std::vector<int>({3, 20, 1, 0, 0, 2, 2, 1, 1}));
    // The smaller lists and the announcement.
    ASSERT_EQ(c.execOnFile.size(), 1u);
    EXPECT_EQ(c.execOnFile[0].command, "unzip -o $a");
    ASSERT_EQ(c.saveTic.size(), 1u);
    EXPECT_EQ(c.saveTic[0].pathName, d("saved/"));
    ASSERT_EQ(c.fileLists.size(), 1u);
    // The first word of the file list becomes a path under the root; the two template names stay
    // bare.
    EXPECT_EQ(bracketed(c.fileLists[0].words), "[" + d("files.lst") + "][hdr.tpl][entry.tpl]");
    ASSERT_EQ(c.announces.size(), 1u);
    EXPECT_EQ(c.announces[0].annSubj, "New files");
    EXPECT_EQ(bracketed(c.announces[0].annInclude), "[A][B]");
    EXPECT_EQ(bracketed(c.announces[0].annExclude), "[C]");
    // Nodelists and archivers.
    ASSERT_EQ(c.nodelists.size(), 1u);
    EXPECT_EQ(c.nodelists[0].name, "NODELIST");
    // Both update stems come out under the scene's inbound directory, the same one the scene puts
    // its lists and diffs in.
    EXPECT_EQ(c.nodelists[0].diffUpdateStem, s.inboundDir + "NODEDIFF");
    EXPECT_EQ(c.nodelists[0].fullUpdateStem, s.inboundDir + "NODELIST");
    EXPECT_EQ(c.nodelists[0].defaultZone, 2);
    EXPECT_EQ(c.packs.size(), 2u);
    EXPECT_EQ(c.unpacks.size(), 2u);
}

TEST_F(LoadedWholeConfiguration, LinksWithTheirDefaults) {
    ASSERT_NE(config, nullptr) << out;
    const ConfigRecord& c = *config;
    // There are four links. This test reads indexes 0, 1 and 3; index 2 is the downlink that the
    // area tests look up.
    ASSERT_EQ(c.links.size(), 4u);
    const LinkRecord& hub = c.links[0];
    const LinkRecord& second = c.links[1];
    const LinkRecord& point = c.links[3];
    EXPECT_EQ(hub.name, "Uplink Hub");
    EXPECT_EQ(hub.ourAka, 1u);
    EXPECT_EQ(addressText(hub.packAka), "2:5020/2");
    EXPECT_EQ(hub.pwd, "twelve-chars");
    EXPECT_EQ(hub.pktPwd, "packet-p") << "cut after loading";
    EXPECT_EQ(hub.sessionPwd, "sess");
    EXPECT_EQ(hub.packer, 1u);
    EXPECT_EQ(hub.msgBaseDir, d("msg/hub/"));
    EXPECT_EQ(hub.fileBaseDir, "passthrough");
    EXPECT_EQ(hub.fileBox, d("box/"));
    EXPECT_EQ(hub.autoAreaCreateFile, d("areas.inc"));
    EXPECT_EQ(bracketed(hub.accessGrp), "[A][B][C]");
    EXPECT_EQ(bracketed(hub.forwardRequestMask), "[fido.*][ru.*]");
    EXPECT_EQ(std::vector<int>({hub.level, hub.echoMailFlavour, hub.fileEchoFlavour, hub.pause,
                                hub.autoPause, hub.emailEncoding, hub.availList,
                                hub.allowEmptyPktPwd, hub.forwardPkts, hub.areafix, hub.export_}),
              std::vector<int>({250, 1, 2, 1, 30, 2, 2, 1, 2, 0, 1}));
    EXPECT_EQ(hub.forwardFilePriority, 4u);
    // From the defaults, each link its own copy.
    EXPECT_EQ(second.pwd, "default-pass");
    EXPECT_EQ(second.level, 100);
    EXPECT_EQ(second.packer, 0u);
    EXPECT_EQ(second.export_, 0);
    EXPECT_EQ(second.msgBaseDir, d("msg/"));
    // After the defaults are destroyed.
    EXPECT_FALSE(point.pwd);
    EXPECT_EQ(point.level, 0);
    EXPECT_FALSE(point.packer);
    EXPECT_FALSE(c.linkDefaults);
}

TEST_F(LoadedWholeConfiguration, AreasSubscriptionsAndLookups) {
    ASSERT_NE(config, nullptr) << out;
    const ConfigRecord& c = *config;
    ASSERT_EQ(c.echoAreas.size(), 4u);
    const AreaRecord& test = c.echoAreas[0];
    const AreaRecord& open = c.echoAreas[1];
    EXPECT_EQ(test.areaName, "FIDO.TEST");
    EXPECT_EQ(std::vector<int>({test.msgbType, test.purge, test.max, test.dupeCheck}),
              std::vector<int>({2, 30, 500, 2}));
    EXPECT_EQ(test.group, "A");
    EXPECT_EQ(test.useAka, 1u);
    EXPECT_EQ(open.msgbType, 4) << "passthrough";
    EXPECT_EQ(c.echoAreas[2].description, "Urgent");
    EXPECT_EQ(addressList(c.echoAreas[2].sbAdd), "0:5020/1.0 0:463/2.0 ");
    EXPECT_EQ(c.echoAreas[3].areaName, "FIDO.NEW") << "from the included auto-create file";

    // readonly and writeonly after loading: posting into FIDO.* refused for 2:5020/*, but
    // granted in FIDO.OPEN; nothing sent to 2:463/*.
    auto imports = [&](const AreaRecord& area) {
        std::string all;
        for (const Subscription& sub : area.downlinks)
            all += *c.links[sub.link].name + ":" + std::to_string(sub.import) + " ";
        return all;
    };
    // In FIDO.TEST both hubs lose import (0) while the downlink keeps it; in FIDO.OPEN all three
    // keep it.
    EXPECT_EQ(imports(test), "Second Hub:0 Uplink Hub:0 Downlink:1 ");
    EXPECT_EQ(imports(open), "Second Hub:1 Uplink Hub:1 Downlink:1 ");
    for (const AreaRecord* area : {&test, &open}) {
        // Link 2 is the 2:463/5 link, as the lookup at the end shows. It sits at subscription
        // index 2 in both areas, and its export flag is 0.
        std::optional<std::size_t> downlink = subscriptionIndex(c, c.links[2].aka, *area);
        ASSERT_EQ(downlink, 2u);
        EXPECT_EQ(area->downlinks[*downlink].export_, 0);
    }

    EXPECT_EQ(c.localAreas[0].description, "Copies for the sysop");
    EXPECT_EQ(c.netmailAreas.size(), 2u);
    EXPECT_EQ(c.badArea.areaName, "BadMail");
    EXPECT_EQ(c.dupeArea.areaName, "Dupes");
    ASSERT_EQ(c.fileAreas.size(), 3u);
    EXPECT_EQ(c.fileAreas[0].pathName, d("files/main/"));
    EXPECT_EQ(c.fileAreas[0].group, "A");
    EXPECT_EQ(c.fileAreas[0].purge, 5);
    EXPECT_EQ(c.fileAreas[1].pass, 1);
    ASSERT_EQ(c.bbsAreas.size(), 1u);
    EXPECT_EQ(c.bbsAreas[0].description, "Doors and games");

    // The lookups return references or pointers into the record, so comparing addresses proves
    // they find the stored entry. The name's case does not matter: fido.open finds FIDO.OPEN.
    EXPECT_EQ(&areaByName(c, "fido.open"), &open);
    EXPECT_EQ(&areaByName(c, "LOCAL.SYSOP"), &c.localAreas[0]);
    // The name NetMail is expected to resolve to the bad area's entry.
    EXPECT_EQ(&areaByName(c, "NetMail"), &c.badArea);
    EXPECT_EQ(fileAreaByName(c, "new.files"), &c.fileAreas[2]);
    EXPECT_EQ(netmailAreaByName(c, "net2"), &c.netmailAreas[1]);
    // An address that carries a domain suffix still matches link 2.
    EXPECT_EQ(linkByAddressText(c, "2:463/5@fidonet"), 2u);
}

TEST_F(LoadedWholeConfiguration, RoutesRemapsAndCarbonCopies) {
    ASSERT_NE(config, nullptr) << out;
    const ConfigRecord& c = *config;
    EXPECT_EQ(routeList(c),
              "0 f2 v0 Uplink Hub 2:5020/*\n0 f2 v0 Uplink Hub 2:463/*\n"
              "1 f3 v0 Second Hub 2:5030/1.0\n2 f0 v2 - 1:*\n");
    ASSERT_EQ(c.remaps.size(), 2u);
    EXPECT_EQ(c.remaps[0].toName, "Jane Doe");
    EXPECT_EQ(addressList({c.remaps[0].oldAddress, c.remaps[0].newAddress}),
              "2:5020/1042.9 2:5020/1042.1 ");
    EXPECT_FALSE(c.remaps[1].toName);
    // Entries are expected in stored order, not sorted by their leading number: 3 comes before 2,
    // and a second 0 ends the list.
    EXPECT_EQ(carbonList(c),
              "0 Jane Doe rule=1 copy Local.Sysop\n"
              "1 Postmaster rule=0 copy Local.Sysop in=local:0\n"
              "3 Urgent rule=0 move *FIDO.URGENT export reason=Marked urgent in=echo:2\n"
              "2 PRIORITY rule=0 move *FIDO.URGENT export reason=Marked urgent in=echo:2\n"
              "4 A,B rule=1 copy -\n"
              "5 FIDO.TEST rule=2 delete -\n"
              "6 unsubscribe rule=0 copy /usr/bin/handler -q ext\n"
              "7 2:5020/1042.7 rule=0 copy /usr/bin/forward ext net\n"
              "0 Postmaster rule=0 copy netmail net in=netmail:0\n");
}

}  // namespace
