// meshconfig json read by a real JSON parser (jq): the document of the updater tests' whole
// configuration parses, its numbers (links, areas, subscriptions, rules) are the record's, its
// members have the types meshconfig(1) gives them, and texts come back byte for byte; the hub's
// document parses and counts the same as its record, and the hub's show loads back into it.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "config/loading.h"
#include "tests/support/whole_configuration.h"
#include "tests/support/captured_output.h"
#include "tests/support/config_harness.h"
#include "tests/support/requirements.h"
#include "tests/support/show_round_trip.h"

using namespace testing_support;

namespace {

// What jq's `filter` (raw output) makes of `document`.
std::string jq(const std::string& document, const std::string& filter) {
    TempDir dir;
    writeFile(dir.file("doc.json"), document);
    RunResult r = runProgram({"jq", "-r", filter, dir.file("doc.json")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
}

// The counts the filter kCounts asks jq for, taken from the record itself.
std::string countsOf(const ConfigRecord& c) {
    std::size_t echoSubscriptions = 0, fileSubscriptions = 0;
    for (const AreaRecord& area : c.echoAreas) echoSubscriptions += area.downlinks.size();
    for (const FileAreaRecord& area : c.fileAreas) fileSubscriptions += area.downlinks.size();
    std::string counts;
    for (std::size_t n : {c.links.size(), c.echoAreas.size(), echoSubscriptions, c.localAreas.size(),
                          c.netmailAreas.size(), c.fileAreas.size(), fileSubscriptions, c.bbsAreas.size(),
                          c.nodelists.size(), c.routes.size(), c.carbons.size(), c.addresses.size()})
        counts += (counts.empty() ? "" : "\t") + std::to_string(n);
    return counts + "\n";
}

const char* const kCounts =
    "[(.links | length), (.echoAreas | length), ([.echoAreas[].links | length] | add // 0), "
    "(.localAreas | length), (.netmailAreas | length), (.fileAreas | length), "
    "([.fileAreas[].links | length] | add // 0), (.bbsAreas | length), (.nodelists | length), "
    "(.routes | length), (.carbonCopies | length), (.settings.address | length)] | @tsv";

class Json : public ::testing::Test {
protected:
    void SetUp() override {
        if (!toolAvailable("jq")) LKIT_SKIP_UNLESS_REQUIRED("tools", "jq not available");
    }
    // meshconfig json --show-secrets on `config`, with `vars` in its environment (`secrets`
    // false: without --show-secrets).
    static std::string document(const std::string& config, std::map<std::string, std::optional<std::string>> vars = {},
                                bool secrets = true) {
        std::vector<std::string> args = {MESHCONFIG_PATH, "-c", config, "json"};
        if (secrets) args.push_back("--show-secrets");
        RunResult r = runProgram(args, "", vars);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return r.out;
    }
};

TEST_F(Json, TheWholeConfigurationParsesAndItsNumbersAreTheRecords) {
    updater_scene::Scene s;
    whole_configuration::configure(s);
    std::string doc = document(s.root.file("meshrc"), {{whole_configuration::kRootVariable, s.root.path()}});

    VariablesEnv variables;
    variables.vars[whole_configuration::kRootVariable] = s.root.path();
    ScopedEnv scoped(&variables);
    CapturedOutput quiet;
    ConfigLoadResult loaded = loadConfigWithStatus(s.root.file("meshrc"));
    quiet.stop();
    ASSERT_TRUE(loaded.config);
    EXPECT_EQ(jq(doc, kCounts), countsOf(*loaded.config));
    EXPECT_EQ(jq(doc, kCounts), "4\t4\t11\t1\t2\t3\t5\t1\t1\t4\t9\t3\n");

    // Members as meshconfig(1) describes them: numbers, switches, words, lists, null, indices.
    const std::pair<std::string, std::string> members[] = {
        {".format", "1"},
        {".settings.logperm", "416"},
        {".settings.fileareacreateperms", "493"},
        {".settings.seqoutrun", "1209600"},
        {".settings.separatebundles", "true"},
        {".settings.areasfilenamecase", "lower"},
        {".settings.publicgroup | join(\",\")", "A,B"},
        {".settings.version", "1.9"},
        {".settings.bundlenamestyle", "addrdiff"},
        {".settings.logfiledir == (\"" + s.root.path() + "/log/\")", "true"},
        {".links[0] | [.name, .aka, .password, .pktpwd, .pause, .packer] | join(\" \")",
         "Uplink Hub 2:5020/1 twelve-chars packet-p earea arj"},
        {".links[3].ouraka", "2:5020/1042"},
        {".linkDefaults", "null"},
        {".echoAreas[] | select(.name == \"FIDO.TEST\") | [.type, .aka, .group, (.links[] | \"\\(.link):\\(.export)/\\(.import)\")] | join(\" \")",
         "squish 2:5020/1042.1 A 1:false/false 0:false/false 2:false/true"},
        {".badArea.name, .echoAreaDefaults.group", "BadMail\nnull"},
        {".routes[1] | [.statement, .flavour, .target] | join(\" \")", "route crash 0"},
        {".carbonCopies[0] | [.condition, .andNext, .action, .area, .areaKind] | tostring",
         "[\"to\",true,\"copy\",\"Local.Sysop\",null]"},
        {".unpackers[1].signature, .nodelists[0].name", "60ea\nNODELIST"},
    };
    for (const auto& [filter, expected] : members) EXPECT_EQ(jq(doc, filter), expected + "\n") << filter;
    // Without --show-secrets every password given is hidden, and one never given stays null.
    std::string hidden = document(s.root.file("meshrc"), {{whole_configuration::kRootVariable, s.root.path()}}, false);
    EXPECT_EQ(jq(hidden, "[.links[] | .password, .pktpwd, .ticpwd, .areafixpwd, .filefixpwd, .bbspwd, .sessionpwd] "
                         "| map(select(. != null)) | unique | join(\" \")"),
              "********\n");
    EXPECT_EQ(jq(hidden, "del(.links[] | .password, .pktpwd, .ticpwd, .areafixpwd, .filefixpwd, .bbspwd, .sessionpwd)"),
              jq(doc, "del(.links[] | .password, .pktpwd, .ticpwd, .areafixpwd, .filefixpwd, .bbspwd, .sessionpwd)"));
}

TEST_F(Json, TextsComeBackByteForByte) {
    TempDir dir;
    std::string text = "J\xe9r\xf4me \"the\" \\ sysop\x01";
    writeFile(dir.file("meshrc"), "sysop " + text + "\n");
    std::string doc = document(dir.file("meshrc"));
    // The bytes from 0x80 up are the characters of the same number; jq writes them in UTF-8.
    EXPECT_EQ(jq(doc, ".settings.sysop"), "J\xc3\xa9r\xc3\xb4me \"the\" \\ sysop\x01\n");
    EXPECT_NE(doc.find("\"J\\u00e9r\\u00f4me \\\"the\\\" \\\\ sysop\\u0001\""), std::string::npos);
}

TEST_F(Json, TheHubsDocumentCountsAsItsRecordAndItsShowLoadsBack) {
    TempDir root;
    std::filesystem::create_directory(root.file("msg"));
    std::filesystem::create_directory(root.file("files"));
    RunResult made = runProgram({std::string(LKIT_PROGRAM_BUILD_DIR) + "/bench/make_hub_config", root.path(), "100", "2000"});
    ASSERT_EQ(made.exitCode, 0) << made.err;
    std::string doc = document(root.file("hub.cfg"));

    CapturedOutput quiet;
    std::optional<ShownConfiguration> shown = showConfiguration(root.file("hub.cfg"), {false, false, true});
    ASSERT_TRUE(shown);
    writeFile(root.file("shown"), shown->shown);
    std::optional<std::string> again = recordJsonOf(root.file("shown"));
    ConfigLoadResult loaded = loadConfigWithStatus(root.file("hub.cfg"));
    quiet.stop();
    ASSERT_TRUE(loaded.config);
    EXPECT_EQ(shown->json, doc);
    EXPECT_EQ(again, doc);
    EXPECT_EQ(jq(doc, kCounts), countsOf(*loaded.config));
}

}  // namespace
