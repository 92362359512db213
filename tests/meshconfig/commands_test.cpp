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

// Fixture shared by every test below: each test gets its own scratch directory, `configure` writes
// its `meshrc`, and `runMeshconfig` runs meshconfig there with MESHRC naming that file, so a test
// that wants another file passes -c or --config instead.
class Meshconfig : public ::testing::Test {
protected:
    // Runs meshconfig with `args` in the scratch directory, MESHRC naming "meshrc" there.
    RunResult runMeshconfig(std::vector<std::string> args) {
        // The program path goes first because runProgram takes the whole argument vector, program
        // included, as the lrenew call below also shows.
        args.insert(args.begin(), MESHCONFIG_PATH);
        // MESHRC is set even when the arguments carry -c; ReadsTheFileThatMinusCNames relies on -c
        // winning over it.
        return runProgram(args, dir.path(), {{"MESHRC", dir.file("meshrc")}});
    }
    // Overwrites the whole file, so each call replaces the previous configuration rather than
    // adding to it.
    void configure(const std::string& text) { writeFile(dir.file("meshrc"), text); }

    // Created with the fixture and gone with it; it is both the working directory of each run and
    // the home of `meshrc`.
    TempDir dir;
};

const char* const kStation =
    "sysop Jane Doe\naddress 2:5020/9\nlogperm 640\npublicgroup A\n"
    "link Hub\naka 2:5020/1\npassword secret12\nlink Down\naka 2:5020/2\n"
    "badarea BAD passthrough\n"
    "echoarea FIDO.TEST passthrough 2:5020/1 2:5020/2 -r\nechoarea OTHER passthrough 2:5020/2\n"
    "filearea FIDO.TEST passthrough 2:5020/1\n"
    "nodelist NODELIST\nfullupdate /var/spool/fido/inbound/NODELIST\nroute crash 2:5020/1 2:*\n";

// The counts follow from kStation: 3 echo subscriptions are FIDO.TEST's two links plus OTHER's
// one, and badarea BAD is not among the 2 echo areas.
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

// Rather than fixed text, the expected output is whatever lrenew prints in the same directory with
// the same MESHRC, so both programs' exit codes and both streams must match byte for byte.
TEST_F(Meshconfig, RefusesAConfigurationAsLrenewDoes) {
    // Faults of the reader, of statements and of the checks after the last line; no file.
    for (std::optional<std::string> text :
         {std::optional<std::string>("if nonsense\nendif\nsysop\nfrobnicate\nlink L\naka 2:5020/1\n"
                                     "autoareacreatefile meshrc\nechoarea A passthrough 2:5020/7\n"),
          std::optional<std::string>("echoarea A passthrough\nlocalarea a passthrough\n"),
          std::optional<std::string>()}) {
        // Labels any failure in this iteration with the text tried, or `<no file>` for the empty
        // optional.
        SCOPED_TRACE(text.value_or("<no file>"));
        // The no-file case removes the `meshrc` written by the previous iteration, so its MESHRC
        // names a file that does not exist.
        if (text) configure(*text);
        else std::remove(dir.file("meshrc").c_str());
        RunResult lrenew = runProgram({LRENEW_PATH}, dir.path(), {{"MESHRC", dir.file("meshrc")}});
        RunResult checked = runMeshconfig({"check"});
        // 78 when a file is read and refused, 69 when there is no file at all.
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
    // 66 comes from opening the path that -c names, a directory here, before any statement is
    // read.
    EXPECT_EQ(r.exitCode, 66);
    EXPECT_EQ(r.err, "Can't open config file " + dir.path() + ": Is a directory!\n");
}

// The same file is chosen by -c before the command and by --config= after its arguments; only
// without either does MESHRC decide.
TEST_F(Meshconfig, ReadsTheFileThatMinusCNames) {
    configure("sysop From MESHRC\n");
    writeFile(dir.file("other"), "sysop From -c\n");
    EXPECT_EQ(runMeshconfig({"-c", dir.file("other"), "get", "sysop"}).out, "From -c\n");
    EXPECT_EQ(runMeshconfig({"get", "sysop", "--config=" + dir.file("other")}).out, "From -c\n");
    EXPECT_EQ(runMeshconfig({"get", "sysop"}).out, "From MESHRC\n");
}

// Keywords are matched without regard to case (`SysOp`), and one line is written per keyword in
// the order asked.
TEST_F(Meshconfig, GetWritesSettingsAsTheProgramsSeeThem) {
    configure(kStation);
    RunResult r = runMeshconfig({"get", "SysOp", "logperm", "loglevels", "forwardrequesttimeout",
                                 "address", "publicgroup", "adddlc", "areafixreportsattr", "logfiledir"});
    // Settings absent from kStation print their defaults, e.g. loglevels, forwardrequesttimeout 7
    // and adddlc off; logfiledir prints an empty line.
    EXPECT_EQ(r.out, "Jane Doe\n640\n1234567890ABCDEF\n7\n2:5020/9\nA\noff\npvt k/s loc NPD\n\n");
    EXPECT_EQ(r.exitCode, 1) << "logfiledir has no value";
    EXPECT_EQ(runMeshconfig({"get", "sysop"}).exitCode, 0);
    EXPECT_EQ(runMeshconfig({"get", "bundlenamestyle"}).out, "not set\n");

    // Statements of records: one line a record, named by it; secrets hidden unless asked for.
    struct Answer {
        std::vector<std::string> args;
        std::string out;
        int status;
    };
    // A record with no value prints its name alone (Down's password, NODELIST's diffupdate);
    // `export on` for both links comes from a default, not from the file.
    const Answer answers[] = {
        {{"get", "fullupdate", "diffupdate"}, "NODELIST fullupdate /var/spool/fido/inbound/NODELIST\nNODELIST diffupdate\n", 1},
        {{"get", "Export", "password"}, "Hub export on\nDown export on\nHub password ********\nDown password\n", 0},
        {{"get", "--show-secrets", "pktpwd"}, "Hub pktpwd secret12\nDown pktpwd\n", 0},
        // Statements that make records: each as its handler saw it.
        {{"get", "echoarea", "route"},
         "echoarea FIDO.TEST passthrough 2:5020/1 2:5020/2 -r\nechoarea OTHER passthrough 2:5020/2\n"
         "route crash 2:5020/1 2:*\n", 0},
        {{"get", "carbonto"}, "", 1},
    };
    // Every answer must also leave standard error empty.
    for (const Answer& answer : answers) {
        RunResult r = runMeshconfig(answer.args);
        EXPECT_EQ(r.out, answer.out) << answer.args[1];
        EXPECT_EQ(r.exitCode, answer.status) << answer.args[1];
        EXPECT_EQ(r.err, "");
    }
    // A keyword that is no statement; its control characters are shown escaped.
    RunResult refused = runMeshconfig({"get", "sysop", "frob\x1bnicate"});
    // The valid `sysop` before the bad keyword prints nothing: the whole command is refused as a
    // usage error, 64.
    EXPECT_EQ(refused.exitCode, 64);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "meshconfig: no statement is named 'frob\\x1bnicate'\nTry 'meshconfig --help'.\n");
}

TEST_F(Meshconfig, DescribeTellsTheKeywordTable) {
    // The camel-cased name finds `echomailflavour`, and `setconsoletitle` is in the table though
    // marked unsupported.
    RunResult r = runMeshconfig({"describe", "EchoMailFlavour", "setconsoletitle"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "echomailflavour normal|hold|crash|direct|immediate\n"
                     "    Flavour of echomail for the link.\n"
                     "    Default: normal. A statement of a link (the last link, or the open linkdefaults block).\n"
                     "setconsoletitle\n    Not supported: refused as an unrecognized statement.\n");
    // Every statement, without a configuration to read.
    std::remove(dir.file("meshrc").c_str());
    // Works with the configuration removed, so describe alone never needs a file to read.
    std::string all = runMeshconfig({"describe"}).out;
    std::size_t statements = 0;
    // Each step jumps past the next newline; a line not starting with a space is a statement's
    // heading, its detail lines being indented four spaces.
    for (std::size_t at = 0; at < all.size(); at = all.find('\n', at) + 1)
        statements += all[at] != ' ';
    EXPECT_EQ(statements, 263u);
    // Unlike get's refusal, describe's message here is the single line, with no help hint after
    // it.
    RunResult unknown = runMeshconfig({"describe", "frob\nnicate\x1b"});
    EXPECT_EQ(unknown.exitCode, 64);
    EXPECT_EQ(unknown.err, "meshconfig: no statement is named 'frob\\nnicate\\x1b'\n");
    // Passwords are marked secrets in the table.
    EXPECT_EQ(runMeshconfig({"describe", "ticpwd"}).out,
              "ticpwd [password]\n    The link's password in tic files.\n"
              "    Default: none. A statement of a link (the last link, or the open linkdefaults block).\n"
              "    A secret: meshconfig shows its value as ******** unless given --show-secrets.\n");
}

TEST_F(Meshconfig, LinkAndAreaSayWhatTheLookupsFindInTheConfigurationsWords) {
    configure(kStation);
    // The suffix each echoed configuration line carries: two spaces, `#`, the file's path and a
    // colon, then the line number.
    const std::string at = "  # " + dir.file("meshrc") + ":";
    // The point `.0` and the `@fidonet` domain do not stop 2:5020/1 from finding Hub.
    RunResult link = runMeshconfig({"link", "2:5020/1.0@fidonet"});
    EXPECT_EQ(link.exitCode, 0) << link.err;
    EXPECT_EQ(link.out, "link Hub" + at + "5\naka 2:5020/1" + at + "6\npassword ********" + at + "7\n"
                        "# 2:5020/1 finds link 1 of 2, the link whose aka is 2:5020/1; 2:5020/1 is not an own address\n"
                        "# echoarea FIDO.TEST (" + dir.file("meshrc") + ":11): export: yes; import: yes\n"
                        "# filearea FIDO.TEST (" + dir.file("meshrc") + ":13): export: yes; import: yes\n");
    EXPECT_NE(runMeshconfig({"link", "--show-secrets", "2:5020/1"}).out.find("\npassword secret12  # "), std::string::npos);

    // One name finds both the echo area and the file area; Down's import is refused because `-r`
    // follows it on the area's line.
    RunResult area = runMeshconfig({"area", "fido.test"});
    EXPECT_EQ(area.exitCode, 0) << area.err;
    EXPECT_EQ(area.out, "echoarea FIDO.TEST passthrough 2:5020/1 2:5020/2 -r" + at + "11\n"
                        "# fido.test finds the echo area FIDO.TEST (names are compared without regard to case)\n"
                        "# 2:5020/1 (Hub): export: yes; import: yes\n"
                        "# 2:5020/2 (Down): export: yes; import: no (-r after the link on the area's line)\n"
                        "filearea FIDO.TEST passthrough 2:5020/1" + at + "13\n"
                        "# fido.test finds the file area FIDO.TEST (names are compared without regard to case)\n"
                        "# 2:5020/1 (Hub): export: yes; import: yes\n");

    // --json: the objects of the document, with its format number.
    RunResult linkJson = runMeshconfig({"link", "--json", "2:5020/2.0@fidonet"});
    EXPECT_EQ(linkJson.exitCode, 0) << linkJson.err;
    // `rfind(prefix, 0) == 0` is a prefix test: searching back from position 0 can only match
    // there. `index` 1 is Down counted from zero, while the text form said Hub is link 1 of 2,
    // counting from one.
    EXPECT_EQ(linkJson.out.rfind("{\n  \"format\": 1,\n  \"index\": 1,\n  \"ownAddress\": false,\n  \"link\": {\n"
                                 "    \"name\": \"Down\",\n", 0), 0u)
        << linkJson.out;
    // Down is on both echo areas but on no file area, since the filearea line names only 2:5020/1.
    EXPECT_NE(linkJson.out.find("\n  \"echoAreas\": [\n    \"FIDO.TEST\",\n    \"OTHER\"\n  ],\n"), std::string::npos);
    EXPECT_NE(linkJson.out.find("\n  \"fileAreas\": []\n}\n"), std::string::npos);
    // Without --show-secrets the JSON masks the password just as the text form does.
    EXPECT_NE(runMeshconfig({"link", "--json", "2:5020/1"}).out.find("\"password\": \"********\","), std::string::npos);

    RunResult areaJson = runMeshconfig({"area", "--json", "fido.test"});
    EXPECT_EQ(areaJson.exitCode, 0) << areaJson.err;
    EXPECT_EQ(areaJson.out.rfind("{\n  \"format\": 1,\n  \"matches\": [\n    {\n      \"list\": \"echoAreas\",\n"
                                 "      \"index\": 0,\n      \"area\": {\n        \"name\": \"FIDO.TEST\",\n", 0),
              0u)
        << areaJson.out;
    // Each match names its list and its index in it; FIDO.TEST is first in both lists, hence index
    // 0 twice.
    EXPECT_NE(areaJson.out.find("\"list\": \"fileAreas\",\n      \"index\": 0,"), std::string::npos);

    // An area whose group its links lack says why each of them gets nothing.
    writeFile(dir.file("grouped"), "link Hub\naka 2:5020/1\naccessgrp A,B\nlink Down\naka 2:5020/2\n"
                                   "echoarea F.AREA passthrough -g F 2:5020/1 2:5020/2\n");
    // Hub's accessgrp lacks F, and Down has no groups and this file no publicgroup, so each gets a
    // different reason.
    RunResult grouped = runMeshconfig({"-c", dir.file("grouped"), "area", "F.AREA"});
    EXPECT_NE(grouped.out.find("\n# 2:5020/1 (Hub): export: no (area group F is not in the link's accessgrp A,B); "
                               "import: no (area group F is not in the link's accessgrp A,B)\n"),
              std::string::npos)
        << grouped.out;
    EXPECT_NE(grouped.out.find("\n# 2:5020/2 (Down): export: no (area group F: the link has no accessgrp or optgrp, "
                               "and there is no publicgroup); import: no ("),
              std::string::npos);

    struct Miss {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // A missing address or area ends with 1, but a name where an address belongs is a usage error,
    // 64; NOWHERE's message also names kStation's bad area.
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

// The file is read, yet `autoareacreatefile` names the configuration file itself, so show still
// prints every line with its origin but heads it with a warning and ends with 1.
TEST_F(Meshconfig, ShowSaysWhenItsOutputCannotLoadBack) {
    configure("link L\naka 2:5020/1\nautoareacreatefile meshrc\n");
    RunResult r = runMeshconfig({"show", "-n", "--origin"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "# this does not load back into the same record (standard error says why)\n"
                     "link L  # " + dir.file("meshrc") + ":1\naka 2:5020/1  # " + dir.file("meshrc") +
                         ":2\nautoareacreatefile meshrc  # " + dir.file("meshrc") + ":3\n");
    EXPECT_NE(r.err.find("is an auto-create file of a link itself"), std::string::npos) << r.err;
}

TEST_F(Meshconfig, UsageErrorsHelpAndVersion) {
    configure("sysop x\n");
    // Covers no command, an unknown command or option, extra or missing arguments, -c with no
    // file, and options the command does not take; each must be 64 with nothing on standard
    // output.
    const std::vector<std::vector<std::string>> wrong = {
        {}, {"frobnicate"}, {"json", "extra"}, {"get"}, {"link"}, {"json", "-n"}, {"check", "--origin"},
        {"--frobnicate", "check"}, {"-c"}, {"json", "--json"}, {"check", "--show-secrets"}};
    for (const std::vector<std::string>& args : wrong) {
        RunResult r = runMeshconfig(args);
        EXPECT_EQ(r.exitCode, 64) << (args.empty() ? "" : args[0]);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("\nTry 'meshconfig --help'.\n"), std::string::npos) << r.err;
    }
    // --help after a command still prints the help and ends with 0; it must mention every command,
    // the options and exit status 78.
    RunResult help = runMeshconfig({"show", "--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word : {"check", "show [-n] [--origin]", "get KEYWORD", "describe", "json", "link [--json] ADDRESS",
                             "area [--json] NAME", "--show-secrets", "--config FILE", "78"})
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    RunResult version = runMeshconfig({"-V"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("meshconfig/lnx 1.", 0), 0u) << version.out;
}

TEST_F(Meshconfig, AnOutputThatCannotBeWrittenEndsWith74) {
    configure("sysop x\n");
    // The shell's `$0` is meshconfig's path, so it runs with standard output on /dev/full, where
    // every write fails with ENOSPC; 74 is the result.
    RunResult r = runProgram({"sh", "-c", "\"$0\" json > /dev/full", MESHCONFIG_PATH}, dir.path(),
                             {{"MESHRC", dir.file("meshrc")}});
    EXPECT_EQ(r.exitCode, 74);
    EXPECT_EQ(r.err, "meshconfig: cannot write the output: No space left on device\n");
}

}  // namespace
