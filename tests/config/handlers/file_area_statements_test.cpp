// The file and BBS area statements: directories, pass-through areas, options and their
// refusals, subscribed links and the file-area defaults.

#include <gtest/gtest.h>

#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

// The links, in a file of their own so that the area statement is line 2 of "config".
const std::string kFileAreaLinks = "include @D/links\n";

// Fixture for file areas: B and B2 share 2:5020/2, and ouraka ties B2 to the own point address, so
// the area's -a decides which of the two a link word finds.
class FileAreaStatements : public ConfigHarness {
protected:
    void SetUp() override {
        ConfigHarness::SetUp();
        makeDir("files");
        makeFile("links", "address 2:5020/1042\naddress 2:5020/1042.1\nlink A\naka 2:5020/1\n"
                          "link B\naka 2:5020/2\nlink B2\naka 2:5020/2\nouraka 2:5020/1042.1\n");
    }
};

// A path gets a trailing slash if it lacks one and is otherwise kept as written: @D/files becomes
// dir()/files/ and rel/dir/ stays. In the Opts line -p 0x1e gives purge 30; in Back each option is
// undone by the next one, except -nopause, which leaves noPause at 1.
TEST_F(FileAreaStatements, DirectoriesOptionsAndLinks) {
    ConfigRun run = load(kFileAreaLinks +
                         "filearea Files @D/files 2:5020/1 -r -def 2:5020/2 -w\n"
                         "FileArea Pass passthrough -a 2:5020/1042.1 2:5020/2\n"
                         "filearea Opts rel/dir/ -p 0x1e -lr 3 -lw 4 -g G -d \"All the files\" "
                         "-h -manual -sendorig -pause -nocrc -noreplace -nodiz\n"
                         "filearea Back @D/files -hide -nohide -manual -nomanual -sendorig "
                         "-nosendorig -nopause -crc -replace -diz\n"
                         "bbsarea Bbs @D/bbs -D \"Local  files\" -d Better\n"
                         "bbsarea Bare @D/bare/\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    EXPECT_EQ(run.out, "");
    const ConfigRecord& c = *run.config;
    const FileAreaRecord& files = c.fileAreas[0];
    EXPECT_EQ(files.pathName, dir() + "/files/");
    EXPECT_EQ(files.pass, 0);
    EXPECT_EQ(files.useAka, 0u);
    // As for echo areas, A takes -r and -def, going from 1100 to 1001, and B takes -w, going from
    // 1100 to 0100.
    EXPECT_EQ(subscriptionList(c, files.downlinks), "A:1001 B:0100 ");
    const FileAreaRecord& pass = c.fileAreas[1];
    EXPECT_EQ(pass.pass, 1);
    EXPECT_FALSE(pass.pathName);
    EXPECT_EQ(subscriptionList(c, pass.downlinks), "B2:1100 ") << "the link whose own address is the area's";
    const FileAreaRecord& opts = c.fileAreas[2];
    EXPECT_EQ(opts.pathName, "rel/dir/");
    EXPECT_EQ(opts.group, "G");
    EXPECT_EQ(opts.description, "All the files");
    EXPECT_EQ(std::vector<int>({opts.purge, opts.levelRead, opts.levelWrite, opts.hide, opts.manual,
                                opts.sendOrig, opts.noPause, opts.noCrc, opts.noReplace, opts.noDiz,
                                opts.mandatory}),
              std::vector<int>({30, 3, 4, 1, 1, 1, 0, 1, 1, 1, 0}));
    const FileAreaRecord& back = c.fileAreas[3];
    EXPECT_EQ(std::vector<int>({back.hide, back.manual, back.sendOrig, back.noPause, back.noCrc,
                                back.noReplace, back.noDiz}),
              std::vector<int>({0, 0, 0, 1, 0, 0, 0}));
    ASSERT_EQ(c.bbsAreas.size(), 2u);
    EXPECT_EQ(c.bbsAreas[0].pathName, dir() + "/bbs/");
    // -D and -d both set the description, and the later -d replaces the earlier text.
    EXPECT_EQ(c.bbsAreas[0].description, "Better");
    EXPECT_EQ(c.bbsAreas[1].pathName, dir() + "/bare/");
    EXPECT_FALSE(c.bbsAreas[1].description);
}

// The defaults line carries passthrough, purge, description, -nocrc and link A with -w into each
// filearea after it, until fileareadefaults Off.
TEST_F(FileAreaStatements, Defaults) {
    ConfigRun run = load(kFileAreaLinks +
                         "fileareadefaults passthrough -p 9 -d Default -g G -nocrc 2:5020/1 -w\n"
                         "filearea Plain\n"
                         "filearea Linked 2:5020/2\n"
                         "filearea Own @D/files -d Own -p -4 2:5020/2\n"
                         "fileareadefaults Off\n"
                         "filearea After @D/files\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    const ConfigRecord& c = *run.config;
    const FileAreaRecord& plain = c.fileAreas[0];
    EXPECT_EQ(plain.pass, 1);
    EXPECT_EQ(plain.purge, 9);
    EXPECT_EQ(plain.description, "Default");
    EXPECT_EQ(plain.noCrc, 1);
    EXPECT_EQ(subscriptionList(c, plain.downlinks), "A:0100 ") << "copied with its rights";
    EXPECT_EQ(subscriptionList(c, c.fileAreas[1].downlinks), "A:0100 B:1100 ") << "a link, not a path";
    EXPECT_EQ(c.fileAreas[1].pass, 1);
    const FileAreaRecord& own = c.fileAreas[2];
    EXPECT_EQ(own.pass, 0);
    EXPECT_EQ(own.purge, 9) << "a negative -p takes the defaults' value";
    EXPECT_EQ(own.description, "Own");
    // A keeps the 0100 from the defaults and the area's own link B is added at 1100, even though
    // this area has a path of its own and is no pass-through.
    EXPECT_EQ(subscriptionList(c, own.downlinks), "A:0100 B:1100 ");
    // The defaults record keeps useAka 0, the first own address.
    EXPECT_EQ(c.fileAreaDefaults.useAka, 0u);
    const FileAreaRecord& after = c.fileAreas[3];
    // After Off an area with a path is back to plain values: pass 0, no description, no links.
    EXPECT_EQ(after.pass, 0);
    EXPECT_FALSE(after.description);
    EXPECT_TRUE(after.downlinks.empty());
}

// File areas accept no masks and no -b, and they report an unknown link address and a duplicate
// link with messages of their own. In bbsarea -d -d x, the second -d is taken as the first one's
// text, which leaves only x as a stray token.
TEST_F(FileAreaStatements, FaultyLines) {
    const FaultyLineCase cases[] = {
        {"filearea", "There are parameters missing after filearea!", 1},
        {"filearea F", "There is a pathname missing in filearea F!", 2},
        {"filearea F nopath", "There is a pathname missing in filearea F nopath!", 2},
        {"filearea F 2:5020/1", "There is a pathname missing in filearea F 2:5020/1!", 2},
        {"filearea F @D/files -a", "Address is missing after -a in fileareaOptions!", 1},
        {"filearea F @D/files -a 1:1/1", "1:1/1 not found as address.", 1},
        {"filearea F @D/files -lr", "Number is missing after -lr in fileareaOptions!", 1},
        {"filearea F @D/files -lr 1x", "Number is wrong after -lr in fileareaOptions!", 1},
        {"filearea F @D/files -lw -1",
         "Number is wrong after -lw in fileareaOptions (negative values not alloved)!", 1},
        {"filearea F @D/files -p", "Number is missing after -p in fileareaOptions!", 1},
        {"filearea F @D/files -p many", "Number is wrong after -p in fileareaOptions!", 1},
        {"filearea F @D/files -b squish", "unknown area option \"-b\"!", 1},
        {"filearea F @D/files -g", "Parameter missing after -g!", 1},
        {"filearea F @D/files x *:*/* 2:5020/1",
         "Error in areaOptions token=x!\nError in areaOptions token=*:*/*!", 2},
        {"filearea F @D/files x 2:5020/9 -h", "Error in areaOptions token=x!\n"
                                                "Link for this area is not found!", 2},
        {"filearea F @D/files x 2:5020/1 2:5020/1", "Error in areaOptions token=x!\n"
                                                      "links 2:5020/1 subscribed twice!", 1},
        {"fileareadefaults 2:5020/9", "Link is not found!", 1},
        {"fileareadefaults 2:5020/1 2:5020/1", "links 2:5020/1 subscribed twice!", 1},
        {"fileareadefaults x y", "Error in areaOptions token=x!\nError in areaOptions token=y!", 2},
        {"bbsarea", "There are parameters missing after bbsarea!", 1},
        {"bbsarea B", "There is a pathname missing bbsarea B!", 2},
        {"bbsarea B @D/b -d -d x", "Error in areaOptions token=x!", 1},
        {"bbsarea B @D/b -d", "Error in area description!", 1},
    };
    expectFaultyLines(kFileAreaLinks, cases);
    // With blank set to two spaces, both filearea[blank] and bbsarea[blank] lack an area name, and
    // the load is refused.
    expectRefused("set blank=\"  \"\nfilearea[blank]\nbbsarea[blank]\n",
                  "@2There is an areaname missing after filearea!\n@2error 1 in: filearea[blank]\n"
                  "@3There is a areaname missing after bbsarea!\n@3error 1 in: bbsarea[blank]\n");
}

}  // namespace
