
/*
 * Tests for finding, reading and finishing a configuration, and for the area name indexes built
 * from it. LoadConfigTest replaces the environment with the VariablesEnv map, so a variable that
 * the map lacks reads as unset. It moves the working directory into an empty TempDir and resets
 * the process-wide reader before each test, before each load and after each test. Its load()
 * captures standard output and standard error around loadConfigWithStatus and keeps the exit
 * status only when it is nonzero. Most tests write files into dir, load one of them and compare
 * the captured text and the fields of the resulting record.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "config/area_index.h"
#include "config/config_loading.h"
#include "config/config_reader.h"
#include "config/preprocessor_testing.h"
#include "helpers/env.h"
#include "tests/support/test_support.h"

using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Environment variables under the test's control; everything else is the real system.
class VariablesEnv : public PosixEnv {
public:
    // The only variables the loader can see: any name missing from this map is treated as unset,
    // even when the real process environment has it.
    std::map<std::string, std::string> vars;
    // Returns nullopt for a missing name, so HOME, TEMP or MESHRC exist only when a test puts them
    // in the map.
    std::optional<std::string> variable(const std::string& name) override {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    }
};

// What one loadConfig call produced.
struct LoadResult {
    // Stays null whenever the load gave no record, as for a file that cannot be opened or a
    // configuration that was refused.
    std::unique_ptr<ConfigRecord> config;
    std::optional<int> exitStatus;  // set when the loader ended the program
    // Error lists and the refusal line arrive on out; the "Can't open" message arrives on err.
    std::string out, err;
};

// Each test gets an empty working directory and an empty file directory, and runs with a freshly
// reset reader.
class LoadConfigTest : public testing::Test {
protected:
    // The reset comes first so that no reader state from an earlier test is carried in. The move
    // into cwd makes sure the lookup of "config" in the current directory finds nothing unless a
    // test writes one there.
    void SetUp() override {
        resetConfigReaderForTesting();
        previousDir = std::filesystem::current_path();
        std::filesystem::current_path(cwd.path());  // a directory without a "config" file
    }
    // Restores the working directory first. It then drops the area indexes, which point into
    // records that end with the test, and resets the reader, which AutoCreateFilesMustHaveBeenRead
    // leaves open.
    void TearDown() override {
        std::filesystem::current_path(previousDir);
        releaseAreaIndexes();
        resetConfigReaderForTesting();
    }

    // Resets the reader before every call, so a second load in the same test starts fresh. The
    // exit status is copied only when it is nonzero, so both a successful load and an unopenable
    // file leave it empty.
    LoadResult load(const std::optional<std::string>& path) {
        resetConfigReaderForTesting();
        LoadResult r;
        // Both streams are captured before the loader runs, so every message it writes lands in
        // the result.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        ConfigLoadResult result = loadConfigWithStatus(path);
        r.config = std::move(result.config);
        if (result.exitStatus != 0) r.exitStatus = result.exitStatus;
        r.out = testing::internal::GetCapturedStdout();
        r.err = testing::internal::GetCapturedStderr();
        return r;
    }

    // variables is declared before scoped, which takes its address. Because members are built in
    // order of declaration and destroyed in reverse, scoped never outlives the map.
    VariablesEnv variables;
    ScopedEnv scoped{&variables};
    TempDir cwd, dir;
    std::filesystem::path previousDir;
};

}  // namespace

// MESHRC names a missing file and no "config" exists beside it or in the working directory, so the
// load ends with status 69. With MESHRC unset the result is the same.
TEST_F(LoadConfigTest, NoFileAnywhereEndsWith69) {
    variables.vars["MESHRC"] = dir.file("missing.cfg");
    LoadResult r = load(std::nullopt);
    EXPECT_EQ(r.exitStatus, 69);
    EXPECT_EQ(r.out, "Could not find Config-file\n");
    variables.vars.clear();
    r = load(std::nullopt);
    EXPECT_EQ(r.exitStatus, 69);
}

// The lookup order is: MESHRC's file if it is a regular file, then "config" in the current
// directory, then the "config" beside MESHRC's path.
TEST_F(LoadConfigTest, LocatesTheFile) {
    writeFile(dir.file("config"), "sysop Beside\n");
    writeFile(dir.file("named.cfg"), "sysop Named\n");
    // MESHRC names a file that exists: that file.
    variables.vars["MESHRC"] = dir.file("named.cfg");
    EXPECT_EQ(locateConfigFile("MESHRC", "config"), dir.file("named.cfg"));
    // MESHRC names a missing file: the "config" beside it.
    variables.vars["MESHRC"] = dir.file("missing.cfg");
    EXPECT_EQ(locateConfigFile("MESHRC", "config"), dir.file("config"));
    LoadResult r = load(std::nullopt);
    ASSERT_TRUE(r.config);
    EXPECT_EQ(r.config->sysop, "Beside");
    // "config" in the current directory comes before the one beside MESHRC's file.
    writeFile(cwd.file("config"), "sysop Here\n");
    // A "config" found in the current directory is returned as the relative name, not made
    // absolute.
    EXPECT_EQ(locateConfigFile("MESHRC", "config"), "config");
    std::filesystem::remove(cwd.file("config"));
    // A directory is no configuration file: neither as MESHRC's value nor as "config" here.
    std::filesystem::create_directory(cwd.file("config"));
    std::filesystem::create_directory(dir.file("sub"));
    variables.vars["MESHRC"] = dir.file("sub");
    EXPECT_EQ(locateConfigFile("MESHRC", "config"), dir.file("config"));
    std::filesystem::remove(cwd.file("config"));
    // Without a directory part in MESHRC there is no sibling.
    variables.vars["MESHRC"] = "missing.cfg";
    // The current-directory "config" has just been removed and "missing.cfg" has no directory
    // part, so nothing is found.
    EXPECT_EQ(locateConfigFile("MESHRC", "config"), std::nullopt);
}

// An unopenable path does not end the program: there is no exit status, only a null record and a
// message on standard error. A directory gets its own exact message.
TEST_F(LoadConfigTest, UnopenableFileGivesNoRecord) {
    LoadResult r = load(dir.file("nothing"));
    EXPECT_FALSE(r.exitStatus);
    EXPECT_EQ(r.config, nullptr);
    EXPECT_NE(r.err.find("Can't open config file " + dir.file("nothing")), std::string::npos);
    r = load(dir.path());
    EXPECT_EQ(r.config, nullptr);
    EXPECT_EQ(r.err, "Can't open config file " + dir.path() + ": Is a directory!\n");
}

TEST_F(LoadConfigTest, ErrorsAreAllListedThenRefused) {
    variables.vars["HOME"] = "/home/me";
    writeFile(dir.file("cfg"),
              "  \xFE\tsysop Me   \n"
              "# a comment line\n"
              "frobnicate yes\n"
              "\n"
              "~/bin/x\n"
              "~user stays\n"
              "sysop Again # trailing comment\n");
    LoadResult r = load(dir.file("cfg"));
    std::string at = "\"" + dir.file("cfg") + "\", line ";
    EXPECT_EQ(r.exitStatus, 78);
    EXPECT_EQ(r.out, at + "3: unrecognized: frobnicate yes\n" +
                         at + "5: unrecognized: /home/me/bin/x\n" +
                         at + "6: unrecognized: ~user stays\n"
                         "Please correct above error(s) first!\n");
}

// The second include names the same file through "/./". It is still caught as a repeat, and the
// message uses the first spelling.
TEST_F(LoadConfigTest, FileIncludedTwiceUnderTwoNamesIsRefused) {
    writeFile(dir.file("part.cfg"), "sysop Part\n");
    writeFile(dir.file("cfg"), "include " + dir.file("part.cfg") + "\ninclude " + dir.path() +
                                   "/./part.cfg\n");
    LoadResult r = load(dir.file("cfg"));
    EXPECT_EQ(r.exitStatus, 78);
    EXPECT_EQ(r.out, "File " + dir.file("part.cfg") + " is included in config more then one time!\n");
}

// The file is read to its end so that the reader records it as read. The record is then built by
// hand and handed straight to checkIncludedFiles.
TEST_F(LoadConfigTest, AutoCreateFilesMustHaveBeenRead) {
    writeFile(dir.file("cfg"), "sysop Me\n");
    ASSERT_EQ(openConfigReader(dir.file("cfg")), 0);
    while (nextConfigLine()) {
    }
    auto config = std::make_unique<ConfigRecord>();
    config->links.resize(2);
    config->links[0].autoFileCreateFile = dir.file("files.cfg");
    // This path goes up through ".." and back into dir's own name, so it names the configuration
    // that was just read under a different spelling, and it passes.
    config->links[1].autoAreaCreateFile = dir.path() + "/../" +
                                          std::filesystem::path(dir.path()).filename().string() + "/cfg";
    testing::internal::CaptureStdout();
    int status = checkIncludedFiles(*config);  // the area file is the configuration itself: passes
    // The link's area file passed; the file-area file of the other link was never read.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "AutoFileCreateFile " + dir.file("files.cfg") + " has never been included in config!\n");
    EXPECT_EQ(status, 78);
}

// A zero forwardrequesttimeout is replaced by 7, while a set killedrequesttimeout of 9 is kept.
// idlePassthruTimeout stays 0. Names and extensions that were never set get their defaults.
TEST_F(LoadConfigTest, CompletionDefaults) {
    writeFile(dir.file("cfg"), "areafixnames Fixer\nforwardrequesttimeout 0\nkilledrequesttimeout 9\n");
    LoadResult r = load(dir.file("cfg"));
    ASSERT_TRUE(r.config) << r.out;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.config->areafixNames, "Fixer");
    EXPECT_EQ(r.config->filefixNames, "FileFix FileMgr AllFix FileScan fanout");
    EXPECT_EQ(r.config->forwardRequestTimeout, 7);
    EXPECT_EQ(r.config->killedRequestTimeout, 9);
    EXPECT_EQ(r.config->idlePassthruTimeout, 0);
    EXPECT_EQ(r.config->tossingExt, "tos");
    EXPECT_EQ(r.config->areafixReportsFlags, "NPD");
    // The record is released before r is reused by the next load.
    releaseConfig(std::move(r.config));

    writeFile(dir.file("empty"), "");
    r = load(dir.file("empty"));
    ASSERT_TRUE(r.config);
    // With an empty file, areafixNames and killedRequestTimeout fall back to their defaults as
    // well.
    EXPECT_EQ(r.config->areafixNames, "AreaFix AreaMgr tossd");
    EXPECT_EQ(r.config->killedRequestTimeout, 3);
}

// The order is TEMP, then TMP, then TMPDIR, then /tmp/. An empty TEMP is skipped. A trailing slash
// is added only when the path lacks one, so t1 + "/" stays as it is.
TEST_F(LoadConfigTest, TemporaryDirectoryDefaults) {
    std::string t1 = dir.file("t1"), t2 = dir.file("t2"), t3 = dir.file("t3");
    for (const std::string& d : {t1, t2, t3}) std::filesystem::create_directory(d);
    writeFile(dir.file("cfg"), "");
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
    // Each case replaces the whole map, so no variable leaks from one case into the next.
    for (const Case& c : cases) {
        variables.vars = c.vars;
        LoadResult r = load(dir.file("cfg"));
        ASSERT_TRUE(r.config);
        EXPECT_EQ(r.config->tempDir, c.expected);
        EXPECT_EQ(r.out, "");
    }
    // A configured tempdir wins; a missing default directory is reported and kept.
    variables.vars = {{"TEMP", t1}};
    writeFile(dir.file("cfg"), "tempdir " + t3 + "\n");
    EXPECT_EQ(load(dir.file("cfg")).config->tempDir, t3 + "/");
    // A default directory that does not exist is reported but the load still succeeds, and the
    // record keeps the path.
    variables.vars = {{"TEMP", dir.file("gone")}};
    writeFile(dir.file("cfg"), "");
    LoadResult r = load(dir.file("cfg"));
    ASSERT_TRUE(r.config);
    EXPECT_EQ(r.config->tempDir, dir.file("gone") + "/");
    // The reader is closed by then: the prefix names no file and line 0.
    EXPECT_EQ(r.out, "\"\", line 0: Path " + dir.file("gone") + "/ not found!\n");
}

// Echo and local areas share one index and file areas have their own. Lookups ignore case, so a
// file area may reuse an echo area's name.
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
    EXPECT_EQ(indexedEchoArea("FIDO.TEST"), &config->echoAreas[0]);
    EXPECT_EQ(indexedEchoArea("local"), &config->localAreas[0]);
    EXPECT_EQ(indexedEchoArea("none"), nullptr);
    EXPECT_EQ(indexedFileArea("Fido.Test"), &config->fileAreas[0]);

    // A local area now clashes with echo area "other" regardless of case. rebuildAreaIndexes fails
    // and reports the name as the local area spells it.
    config->localAreas[0].areaName = "OTHER";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(rebuildAreaIndexes(*config));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nArea [OTHER]  defined twice\n");

    config->localAreas[0].areaName = "LOCAL";
    // The copy may move fileAreas, but the indexes are rebuilt right after it, so no old pointer
    // is used.
    config->fileAreas.push_back(config->fileAreas[0]);
    config->fileAreas[1].areaName = "FIDO.test";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(rebuildAreaIndexes(*config));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nFileArea [FIDO.test]  defined twice\n");
    // Drops the indexes before config, which they point into, is destroyed.
    releaseAreaIndexes();
}
