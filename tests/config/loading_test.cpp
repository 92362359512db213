// Loading a whole configuration: finding the file, the statuses that end the program, the file
// checks and the defaults applied after the last line.

#include "config/loading.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "config/reading/config_reader.h"
#include "tests/support/config_harness.h"
#include "tests/support/fault_env.h"

using namespace testing_support;

namespace {

class LoadConfig : public ConfigHarness {
protected:
    void SetUp() override {
        ConfigHarness::SetUp();
        enterEmptyDirectory();  // a working directory without a "config" file
    }
};

TEST_F(LoadConfig, NoFileAnywhereEndsWith69) {
    variables.vars["MESHRC"] = file("missing.cfg");
    ConfigRun r = loadFile(std::nullopt);
    EXPECT_EQ(r.exitStatus, 69);
    EXPECT_EQ(r.out, "Could not find Config-file\n");
    variables.vars.clear();
    r = loadFile(std::nullopt);
    EXPECT_EQ(r.exitStatus, 69);
}

TEST_F(LoadConfig, LocatesTheFile) {
    makeFile("config", "sysop Beside\n");
    makeFile("named.cfg", "sysop Named\n");
    // MESHRC names a file that exists: that file.
    variables.vars["MESHRC"] = file("named.cfg");
    EXPECT_EQ(locateConfigFile("MESHRC", "config"), file("named.cfg"));
    // MESHRC names a missing file: the "config" beside it.
    variables.vars["MESHRC"] = file("missing.cfg");
    EXPECT_EQ(locateConfigFile("MESHRC", "config"), file("config"));
    ConfigRun r = loadFile(std::nullopt);
    ASSERT_TRUE(r.config);
    EXPECT_EQ(r.config->sysop, "Beside");
    // "config" in the current directory comes before the one beside MESHRC's file.
    writeFile("config", "sysop Here\n");
    EXPECT_EQ(locateConfigFile("MESHRC", "config"), "config");
    std::filesystem::remove("config");
    // A directory is no configuration file: neither as MESHRC's value nor as "config" here.
    std::filesystem::create_directory("config");
    std::filesystem::create_directory(file("sub"));
    variables.vars["MESHRC"] = file("sub");
    EXPECT_EQ(locateConfigFile("MESHRC", "config"), file("config"));
    std::filesystem::remove("config");
    // Without a directory part in MESHRC there is no sibling.
    variables.vars["MESHRC"] = "missing.cfg";
    EXPECT_EQ(locateConfigFile("MESHRC", "config"), std::nullopt);
}

TEST_F(LoadConfig, UnopenableFileGivesNoRecord) {
    ConfigRun r = loadFile(file("nothing"));
    EXPECT_FALSE(r.exitStatus);
    EXPECT_EQ(r.config, nullptr);
    EXPECT_NE(r.err.find("Can't open config file " + file("nothing")), std::string::npos);
    r = loadFile(dir());
    EXPECT_EQ(r.config, nullptr);
    EXPECT_EQ(r.err, "Can't open config file " + dir() + ": Is a directory!\n");
    // What is judged is what was opened: a directory put in the file's place after its name was
    // looked at is refused as the directory it is.
    makeFile("swapped", "sysop Me\n");
    FaultEnv swapping;
    swapping.fail({.op = Op::Open, .path = file("swapped"), .action = [&] {
        std::filesystem::remove(file("swapped"));
        std::filesystem::create_directory(file("swapped"));
    }});
    ScopedEnv scoped(&swapping);
    r = loadFile(file("swapped"));
    EXPECT_EQ(r.config, nullptr);
    EXPECT_EQ(r.err, "Can't open config file " + file("swapped") + ": Is a directory!\n");
}

// A configuration one typo away from unbounded work is refused with a message and 78, quickly
// and in little memory: doubling `set`s, a file without line ends, a device or a FIFO named as a
// file, includes that loop under other names, conditions nested without end.
TEST_F(LoadConfig, BoundsOfWhatOneConfigurationMayCost) {
    ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0600), 0);
    // Each level names the file anew ("D/./loop.cfg", "D/././loop.cfg", ...), so the check for a
    // file including itself by its name never sees the loop.
    makeFile("loop.cfg", "set N=[N]./\ninclude " + dir() + "[N]loop.cfg\n");
    std::string doubling = "set A=x\n";
    for (int i = 0; i < 40; ++i) doubling += "set A=[A][A]\n";
    std::string nested;
    for (int i = 0; i < 300; ++i) nested += "if 1==1\n";
    for (int i = 0; i < 300; ++i) nested += "endif\n";
    struct Case {
        const char* name;
        std::string config;
        std::string said;  // on standard output or standard error
    };
    for (const Case& c :
         {Case{"doubling sets", doubling, "Line longer than 1048576 bytes after its variables are replaced!"},
          Case{"a file without line ends", std::string(3 << 20, 'x'), "Line longer than 1048576 bytes in config "},
          Case{"a device", "include /dev/zero\n", "Can't open include file /dev/zero: not a regular file (a device)!"},
          Case{"a FIFO", "include " + file("fifo") + "\n", "Can't open include file " + file("fifo") +
                                                              ": not a regular file (a FIFO)!"},
          Case{"includes that loop", "set N=/\ninclude " + file("loop.cfg") + "\n", "Includes nested more than 32 deep in config "},
          Case{"conditions nested without end", nested, "Conditions nested more than 256 deep in config "}}) {
        SCOPED_TRACE(c.name);
        makeFile("cfg", c.config);
        ConfigRun r = loadFile(file("cfg"));
        EXPECT_EQ(r.exitStatus, 78);
        EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << r.out << r.err;
    }
    // MESHRC naming a device is said, and not read.
    variables.vars["MESHRC"] = "/dev/zero";
    CapturedOutput output;
    EXPECT_EQ(locateConfigFile("MESHRC", "config"), std::nullopt);
    output.stop();
    EXPECT_EQ(output.err(), "MESHRC names /dev/zero: not a regular file (a device); looking for \"config\" instead\n");
}

// Conditions nested deep still decide each line by every level: a statement inside is read only
// when all of them hold.
TEST_F(LoadConfig, DeeplyNestedConditionsDecideByEveryLevel) {
    for (int falseLevel : {-1, 0, 100, 199}) {
        SCOPED_TRACE(falseLevel);
        std::string nested;
        for (int i = 0; i < 200; ++i) nested += i == falseLevel ? "if 1==2\n" : "if 1==1\n";
        nested += "sysop Inner\n";
        for (int i = 0; i < 200; ++i) nested += "endif\n";
        ConfigRun r = load("sysop Outer\n" + nested);
        ASSERT_TRUE(r.config) << r.out << r.err;
        EXPECT_EQ(text(r.config->sysop), falseLevel < 0 ? "Inner" : "Outer");
    }
}

TEST_F(LoadConfig, ErrorsAreAllListedThenRefused) {
    variables.vars["HOME"] = "/home/me";
    makeFile("cfg",
             "  \xFE\tsysop Me   \n"
             "# a comment line\n"
             "frobnicate yes\n"
             "\n"
             "~/bin/x\n"
             "~user stays\n"
             "sysop Again # trailing comment\n");
    ConfigRun r = loadFile(file("cfg"));
    std::string at = "\"" + file("cfg") + "\", line ";
    EXPECT_EQ(r.exitStatus, 78);
    EXPECT_EQ(r.out, at + "3: unrecognized: frobnicate yes\n" +
                         at + "5: unrecognized: /home/me/bin/x\n" +
                         at + "6: unrecognized: ~user stays\n"
                         "Please correct above error(s) first!\n");
}

// A configuration that cannot be read to its end is no configuration. Each read of the top-level
// file (the count ahead of the reading and the reading itself) and of an included file fails in
// turn: every time the load ends naming the file and the error, then refuses with 78, and the
// lines before the failure never come back as a good record.
TEST_F(LoadConfig, AFailedReadEndsTheLoadNamingTheFileAndTheError) {
    std::string lines;  // several blocks of reading
    for (int i = 0; i < 4000; ++i) lines += "location Somewhere " + std::to_string(i) + "\n";
    makeFile("inc.cfg", lines);
    makeFile("cfg", "sysop Me\n" + lines + "include @D/inc.cfg\n" + lines + "nodelist NODELIST\n");
    for (const char* failing : {"cfg", "inc.cfg"}) {
        const std::string kind = failing == std::string("cfg") ? "config" : "include";
        int failed = 0;
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE(std::string(failing) + ", read " + std::to_string(nth));
            FaultEnv faults;
            faults.fail({.op = Op::Read, .path = file(failing), .nth = nth});
            ScopedEnv scoped(&faults);
            ConfigRun r = loadFile(file("cfg"));
            if (faults.injected().empty()) {  // every read of the file has failed once
                ASSERT_TRUE(r.config) << r.out << r.err;
                EXPECT_EQ(r.config->nodelists.size(), 1u);
                break;
            }
            ++failed;
            EXPECT_EQ(r.exitStatus, 78);
            EXPECT_EQ(r.config, nullptr);
            EXPECT_EQ(r.err, "Can't read " + kind + " file " + file(failing) + ": Input/output error!\n");
            EXPECT_EQ(r.out, "Please correct above error(s) first!\n");
        }
        EXPECT_GE(failed, kind == "config" ? 4 : 2) << "reads of " << failing;
    }
}

TEST_F(LoadConfig, FileIncludedTwiceUnderTwoNamesIsRefused) {
    makeFile("part.cfg", "sysop Part\n");
    makeFile("cfg", "include " + file("part.cfg") + "\ninclude " + dir() + "/./part.cfg\n");
    ConfigRun r = loadFile(file("cfg"));
    EXPECT_EQ(r.exitStatus, 78);
    EXPECT_EQ(r.out, "File " + file("part.cfg") + " is included in config more then one time!\n");
}

TEST_F(LoadConfig, AutoCreateFilesMustHaveBeenRead) {
    makeFile("cfg", "sysop Me\n");
    ASSERT_EQ(reader().open(file("cfg")), 0);
    while (reader().nextLine()) {
    }
    auto config = std::make_unique<ConfigRecord>();
    config->links.resize(2);
    config->links[0].autoFileCreateFile = file("files.cfg");
    config->links[1].autoAreaCreateFile =
        dir() + "/../" + std::filesystem::path(dir()).filename().string() + "/cfg";
    testing::internal::CaptureStdout();
    // The area file is the configuration itself: it passes.
    int status = checkIncludedFiles(*config, reader().filesRead());
    // The link's area file passed; the file-area file of the other link was never read.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "AutoFileCreateFile " + file("files.cfg") + " has never been included in config!\n");
    EXPECT_EQ(status, 78);
}

TEST_F(LoadConfig, LinksAutoCreateFilesMustHaveBeenIncluded) {
    makeFile("areas.cfg", "");
    makeFile("cfg", "linkdefaults\nautofilecreatefile " + file("areas.cfg") +
                        "\nlinkdefaults end\nlink A\nautoareacreatefile " + file("areas.cfg") + "\n");
    ConfigRun r = loadFile(file("cfg"));
    EXPECT_EQ(r.exitStatus, 78);
    EXPECT_EQ(r.out, "AutoAreaCreateFile " + file("areas.cfg") + " has never been included in config!\n");
    // Included, the file passes; the defaults' own file takes no part.
    makeFile("cfg", "linkdefaults\nautofilecreatefile " + file("areas.cfg") +
                        "\nlinkdefaults destroy\nlink A\nautoareacreatefile " + file("areas.cfg") +
                        "\ninclude " + file("areas.cfg") + "\n");
    r = loadFile(file("cfg"));
    ASSERT_TRUE(r.config) << r.out;
    EXPECT_EQ(r.out, "");
}

TEST_F(LoadConfig, AreaNamesAreUniqueAmongEchoAndLocalAreasAndAmongFileAreas) {
    std::filesystem::create_directory(file("a"));
    const struct {
        const char* areas;
        const char* err;  // empty: loads
    } cases[] = {
        {"echoarea Fido @D/a\nechoarea FIDO @D/a\n", "\nArea [FIDO]  defined twice\n"},
        {"localarea Mine @D/a\nechoarea One @D/a\nechoarea mine @D/a\n",
         "\nArea [Mine]  defined twice\n"},
        {"filearea F @D/a\nfilearea f @D/a\n", "\nFileArea [f]  defined twice\n"},
        {"echoarea Same @D/a\nlocalarea same @D/a\nfilearea SAME @D/a\nfilearea same @D/a\n",
         "\nArea [same]  defined twice\n"},
        {"echoarea Same @D/a\nfilearea Same @D/a\nnetmailarea Same @D/a\nbadarea Same @D/a\n"
         "dupearea Same @D/a\nnetmailarea Same @D/a\n", ""},
    };
    for (const auto& c : cases) {
        makeFile("cfg", c.areas);
        ConfigRun r = loadFile(file("cfg"));
        EXPECT_EQ(r.err, c.err) << c.areas;
        if (*c.err) {
            EXPECT_EQ(r.exitStatus, 78) << c.areas;
            EXPECT_EQ(r.out, "Please correct above error(s) first!\n");
        } else {
            EXPECT_TRUE(r.config) << r.out;
        }
    }
}

TEST_F(LoadConfig, ReadOnlyAndWriteOnlyRestrictTheSubscriptions) {
    std::filesystem::create_directory(file("a"));
    makeFile("cfg", "link A\naka 2:5020/1\nlink B\naka 2:5020/2.1\n"
                    "readonly * *\nreadonly * !OPEN\nwriteonly 2:5020/2.* *\n"
                    "echoarea Open @D/a 2:*/*\nechoarea Closed @D/a 2:*/*\nlocalarea Local @D/a 2:*/*\n");
    ConfigRun r = loadFile(file("cfg"));
    ASSERT_TRUE(r.config) << r.out;
    auto rights = [](const AreaRecord& area) {
        std::string all;
        for (const Subscription& s : area.downlinks)
            all += std::to_string(s.export_) + std::to_string(s.import) + " ";
        return all;
    };
    EXPECT_EQ(rights(r.config->echoAreas[0]), "11 01 ") << "posting allowed in OPEN only";
    EXPECT_EQ(rights(r.config->echoAreas[1]), "10 00 ");
    EXPECT_EQ(rights(r.config->localAreas[0]), "11 11 ") << "only echo areas are affected";
}

TEST_F(LoadConfig, CompletionDefaults) {
    makeFile("cfg", "areafixnames Fixer\nforwardrequesttimeout 0\nkilledrequesttimeout 9\n");
    ConfigRun r = loadFile(file("cfg"));
    ASSERT_TRUE(r.config) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.config->areafixNames, "Fixer");
    EXPECT_EQ(r.config->filefixNames, "FileFix FileMgr AllFix FileScan fanout");
    EXPECT_EQ(r.config->forwardRequestTimeout, 7);
    EXPECT_EQ(r.config->killedRequestTimeout, 9);
    EXPECT_EQ(r.config->idlePassthruTimeout, 0);
    EXPECT_EQ(r.config->tossingExt, "tos");
    EXPECT_EQ(r.config->areafixReportsFlags, "NPD");
    r.config.reset();

    makeFile("empty", "");
    r = loadFile(file("empty"));
    ASSERT_TRUE(r.config);
    EXPECT_EQ(r.config->areafixNames, "AreaFix AreaMgr tossd");
    EXPECT_EQ(r.config->killedRequestTimeout, 3);
}

TEST_F(LoadConfig, TemporaryDirectoryDefaults) {
    std::string t1 = file("t1"), t2 = file("t2"), t3 = file("t3");
    for (const std::string& d : {t1, t2, t3}) std::filesystem::create_directory(d);
    makeFile("cfg", "");
    struct Case {
        std::map<std::string, std::string> vars;
        std::string expected;
    } cases[] = {
        {{{"TEMP", t1}, {"TMP", t2}, {"TMPDIR", t3}}, t1 + "/"},
        {{{"TEMP", t1 + "/"}}, t1 + "/"},
        {{{"TMP", t2}, {"TMPDIR", t3}}, t2 + "/"},
        {{{"TMPDIR", t3}}, t3 + "/"},
        {{{"TEMP", ""}, {"TMPDIR", t3}}, t3 + "/"},
        {{}, "/tmp/"},
    };
    for (const Case& c : cases) {
        variables.vars = c.vars;
        ConfigRun r = loadFile(file("cfg"));
        ASSERT_TRUE(r.config);
        EXPECT_EQ(r.config->tempDir, c.expected);
        EXPECT_EQ(r.out, "");
    }
    // A configured tempdir wins; a missing default directory is reported and kept.
    variables.vars = {{"TEMP", t1}};
    makeFile("cfg", "tempdir " + t3 + "\n");
    EXPECT_EQ(loadFile(file("cfg")).config->tempDir, t3 + "/");
    variables.vars = {{"TEMP", file("gone")}};
    makeFile("cfg", "");
    ConfigRun r = loadFile(file("cfg"));
    ASSERT_TRUE(r.config);
    EXPECT_EQ(r.config->tempDir, file("gone") + "/");
    // The reader is closed by then: the prefix names no file and line 0.
    EXPECT_EQ(r.out, "\"\", line 0: Path " + file("gone") + "/ not found!\n");
}

}  // namespace
