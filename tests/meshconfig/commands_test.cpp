// meshconfig as a user runs it: the configuration found and refused as lrenew finds and refuses
// it, the commands' output and exit codes, and its usage errors.

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

namespace {

using testing_support::readFile;
using testing_support::RunResult;
using testing_support::runProgram;
using testing_support::TempDir;
using testing_support::writeFile;

class Meshconfig : public ::testing::Test {
protected:
    // Runs meshconfig with `args` in the scratch directory, MESHRC naming "meshrc" there.
    RunResult runMeshconfig(std::vector<std::string> args) {
        args.insert(args.begin(), MESHCONFIG_PATH);
        return runProgram(args, dir.path(), {{"MESHRC", dir.file("meshrc")}});
    }
    void configure(const std::string& text) { writeFile(dir.file("meshrc"), text); }

    TempDir dir;
};

const char* const kStation =
    "sysop Jane Doe\naddress 2:5020/9\nlogperm 640\npublicgroup A\n"
    "link Hub\naka 2:5020/1\nlink Down\naka 2:5020/2\n"
    "badarea BAD passthrough\n"
    "echoarea FIDO.TEST passthrough 2:5020/1 2:5020/2 -r\nechoarea OTHER passthrough 2:5020/2\n"
    "filearea FIDO.TEST passthrough 2:5020/1\n"
    "nodelist NODELIST\nroute crash 2:5020/1 2:*\n";

TEST_F(Meshconfig, CheckCountsWhatAGoodFileHolds) {
    configure(kStation);
    RunResult r = runMeshconfig({"check"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "Configuration file " + dir.file("meshrc") + " is good. It holds:\n"
                     "       1 own addresses\n       2 links\n       2 echo areas\n"
                     "       3 subscriptions to echo areas\n       0 local areas\n       0 netmail areas\n"
                     "       1 file areas\n       1 subscriptions to file areas\n       0 BBS areas\n"
                     "       1 nodelists\n       0 packers\n       0 unpackers\n       1 routes\n"
                     "       0 remaps\n       0 carbon-copy rules\n");
}

TEST_F(Meshconfig, RefusesAConfigurationAsLrenewDoes) {
    // Faults of the reader, of statements and of the checks after the last line; no file.
    for (std::optional<std::string> text :
         {std::optional<std::string>("if nonsense\nendif\nsysop\nfrobnicate\nlink L\naka 2:5020/1\n"
                                     "autoareacreatefile meshrc\nechoarea A passthrough 2:5020/7\n"),
          std::optional<std::string>("echoarea A passthrough\nlocalarea a passthrough\n"),
          std::optional<std::string>()}) {
        SCOPED_TRACE(text.value_or("<no file>"));
        if (text) configure(*text);
        else std::remove(dir.file("meshrc").c_str());
        RunResult lrenew = runProgram({LRENEW_PATH}, dir.path(), {{"MESHRC", dir.file("meshrc")}});
        RunResult checked = runMeshconfig({"check"});
        EXPECT_EQ(checked.exitCode, text ? 78 : 69);
        EXPECT_EQ(checked.exitCode, lrenew.exitCode);
        EXPECT_EQ(checked.out, lrenew.out);
        EXPECT_EQ(checked.err, lrenew.err);
        // Every command that reads the configuration refuses it alike.
        EXPECT_EQ(runMeshconfig({"json"}).out, lrenew.out);
    }
    // A file named that cannot be opened: the reader's message (lrenew, which takes no name,
    // ends with 8 there).
    RunResult r = runMeshconfig({"-c", dir.path(), "check"});
    EXPECT_EQ(r.exitCode, 66);
    EXPECT_EQ(r.err, "Can't open config file " + dir.path() + ": Is a directory!\n");
}

TEST_F(Meshconfig, ReadsTheFileThatMinusCNames) {
    configure("sysop From MESHRC\n");
    writeFile(dir.file("other"), "sysop From -c\n");
    EXPECT_EQ(runMeshconfig({"-c", dir.file("other"), "get", "sysop"}).out, "From -c\n");
    EXPECT_EQ(runMeshconfig({"get", "sysop", "--config=" + dir.file("other")}).out, "From -c\n");
    EXPECT_EQ(runMeshconfig({"get", "sysop"}).out, "From MESHRC\n");
}

TEST_F(Meshconfig, GetWritesSettingsAsTheProgramsSeeThem) {
    configure(kStation);
    RunResult r = runMeshconfig({"get", "SysOp", "logperm", "loglevels", "forwardrequesttimeout",
                                 "address", "publicgroup", "adddlc", "areafixreportsattr", "logfiledir"});
    EXPECT_EQ(r.out, "Jane Doe\n640\n1234567890ABCDEF\n7\n2:5020/9\nA\noff\npvt k/s loc NPD\n\n");
    EXPECT_EQ(r.exitCode, 1) << "logfiledir has no value";
    EXPECT_EQ(runMeshconfig({"get", "sysop"}).exitCode, 0);
    EXPECT_EQ(runMeshconfig({"get", "bundlenamestyle"}).out, "not set\n");

    struct Refusal {
        const char* keyword;
        const char* err;
    };
    const Refusal refusals[] = {
        {"frobnicate", "meshconfig: no statement is named 'frobnicate'\n"},
        {"export", "meshconfig: 'export' is a setting of a link: see 'meshconfig link ADDRESS'\n"},
        {"echoarea", "meshconfig: 'echoarea' is no setting of the configuration itself: see 'meshconfig json'\n"},
    };
    for (const Refusal& refusal : refusals) {
        RunResult refused = runMeshconfig({"get", "sysop", refusal.keyword});
        EXPECT_EQ(refused.exitCode, 64);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, std::string(refusal.err) + "Try 'meshconfig --help'.\n");
    }
}

TEST_F(Meshconfig, DescribeTellsTheKeywordTable) {
    RunResult r = runMeshconfig({"describe", "EchoMailFlavour", "setconsoletitle"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "echomailflavour normal|hold|crash|direct|immediate\n"
                     "    Flavour of echomail for the link.\n"
                     "    Default: normal. A statement of a link (the last link, or the open linkdefaults block).\n"
                     "setconsoletitle\n    Not supported: refused as an unrecognized statement.\n");
    // Every statement, without a configuration to read.
    std::remove(dir.file("meshrc").c_str());
    std::string all = runMeshconfig({"describe"}).out;
    std::size_t statements = 0;
    for (std::size_t at = 0; at < all.size(); at = all.find('\n', at) + 1)
        statements += all[at] != ' ';
    EXPECT_EQ(statements, 263u);
    EXPECT_EQ(runMeshconfig({"describe", "frobnicate"}).exitCode, 64);
}

TEST_F(Meshconfig, LinkAndAreaSayWhatTheLookupsFind) {
    configure(kStation);
    RunResult link = runMeshconfig({"link", "2:5020/2.0@fidonet"});
    EXPECT_EQ(link.exitCode, 0) << link.err;
    EXPECT_EQ(link.out.rfind("{\n  \"index\": 1,\n  \"ownAddress\": false,\n  \"link\": {\n    \"name\": \"Down\",\n", 0), 0u)
        << link.out;
    EXPECT_NE(link.out.find("\n  \"echoAreas\": [\n    \"FIDO.TEST\",\n    \"OTHER\"\n  ],\n"), std::string::npos);
    EXPECT_NE(link.out.find("\n  \"fileAreas\": []\n}\n"), std::string::npos);

    RunResult area = runMeshconfig({"area", "fido.test"});
    EXPECT_EQ(area.exitCode, 0) << area.err;
    EXPECT_EQ(area.out.rfind("[\n  {\n    \"list\": \"echoAreas\",\n    \"index\": 0,\n    \"area\": {\n"
                             "      \"name\": \"FIDO.TEST\",\n", 0),
              0u)
        << area.out;
    EXPECT_NE(area.out.find("\"list\": \"fileAreas\",\n    \"index\": 0,"), std::string::npos);

    struct Miss {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Miss misses[] = {
        {{"link", "2:5020/3"}, 1, "meshconfig: no link has the address 2:5020/3\n"},
        {{"link", "Hub"}, 64, "meshconfig: 'Hub' is no address (zone:net/node[.point])\n"},
        {{"area", "NOWHERE"}, 1, "meshconfig: no area is named NOWHERE; the bad area BAD takes its mail\n"},
    };
    for (const Miss& miss : misses) {
        RunResult r = runMeshconfig(miss.args);
        EXPECT_EQ(r.exitCode, miss.status) << miss.args[1];
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, miss.err);
    }
}

TEST_F(Meshconfig, ShowSaysWhenItsOutputCannotLoadBack) {
    configure("link L\naka 2:5020/1\nautoareacreatefile meshrc\n");
    RunResult r = runMeshconfig({"show", "-n", "--origin"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "link L  # " + dir.file("meshrc") + ":1\naka 2:5020/1  # " + dir.file("meshrc") +
                         ":2\nautoareacreatefile meshrc  # " + dir.file("meshrc") + ":3\n");
    EXPECT_NE(r.err.find("is an auto-create file of a link itself"), std::string::npos) << r.err;
}

TEST_F(Meshconfig, UsageErrorsHelpAndVersion) {
    configure("sysop x\n");
    const std::vector<std::vector<std::string>> wrong = {
        {}, {"frobnicate"}, {"json", "extra"}, {"get"}, {"link"}, {"json", "-n"}, {"check", "--origin"},
        {"--frobnicate", "check"}, {"-c"}};
    for (const std::vector<std::string>& args : wrong) {
        RunResult r = runMeshconfig(args);
        EXPECT_EQ(r.exitCode, 64) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("\nTry 'meshconfig --help'.\n"), std::string::npos) << r.err;
    }
    RunResult help = runMeshconfig({"show", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word : {"check", "show [-n] [--origin]", "get KEYWORD", "describe", "json", "link ADDRESS",
                             "area NAME", "--config FILE", "78"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    RunResult version = runMeshconfig({"-V"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("meshconfig/lnx 1.", 0), 0u) << version.out;
}

TEST_F(Meshconfig, AnOutputThatCannotBeWrittenEndsWith74) {
    configure("sysop x\n");
    RunResult r = runProgram({"sh", "-c", "\"$0\" json > /dev/full", MESHCONFIG_PATH}, dir.path(),
                             {{"MESHRC", dir.file("meshrc")}});
    EXPECT_EQ(r.exitCode, 74);
    EXPECT_EQ(r.err, "meshconfig: cannot write the output: No space left on device\n");
}

}  // namespace
