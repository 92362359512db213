// The link statements: a link with every statement, the link defaults and their copies, the
// passwords, the own address a link sees, and every refusal.

#include <gtest/gtest.h>

#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

// Fixture for the link statement tests. It creates the directories that linkmsgbasedir,
// linkfilebasedir and filebox may name. It also creates the files that the file statements must
// find, because a missing file is refused, as the "file" faulty case shows.
class LinkStatements : public ConfigHarness {
protected:
    void SetUp() override {
        ConfigHarness::SetUp();
        for (const char* dir : {"msg", "files", "box"}) makeDir(dir);
        for (const char* file : {"areas.cfg", "files.cfg", "deny.lst", "fwd.lst", "ffwd.lst"})
            makeFile(file, "x\n");
    }
};

// The two addresses come before the link, so "ouraka 2:5020/1042.1" can find its address at index
// 1. "pack zip" defines the packer that "packer ZIP" later finds at index 0, despite the different
// case. Every statement after "link" applies to that single link.
const char* kFullLink = R"(address 2:5020/1042
address 2:5020/1042.1
pack zip zip -9 $a $f
link Uplink Hub
aka 2:5020/1.7
ouraka 2:5020/1042.1
packaka 2:5020/2
password secret
pktpwd pkt
ticpwd tic
areafixpwd af
filefixpwd ff
bbspwd bbs
sessionpwd sess
handle Hub Handle
email hub@example.org
emailfrom me@example.org
emailsubj Mail from the hub
emailencoding uue
autoareacreate on
autofilecreate yes
areafix off
filefix 0
filefixfsc87subset
forwardrequests
forwardfilerequests 1
denyfwdreqaccess
denyuncondfwdreqaccess
allowemptypktpwd secure
allowpktaddrdiffer on
forwardpkts secure
packer ZIP
echomailflavour hold
fileechoflavour crash
linkgrp Group A
accessgrp A,B C
autoareacreatefile @D/areas.cfg
autofilecreatefile @D/files.cfg
autoareacreatedefaults -b squish -g A
autofilecreatedefaults -g F
forwardrequestfile @D/fwd.lst
denyfwdfile @D/deny.lst
forwardfilerequestfile @D/ffwd.lst
forwardareapriority 3
forwardfilepriority 4
remoterobotname AreaFix
remotefilerobotname FileFix
notic
pause earea
autopause 30
level 250
arcmailsize 500
pktsize 300
maxunpackednetmail 50
packnetmail
export off
import no
mandatory
manual
optgrp X Y
delnotreceivedtic
advancedareafix
linkbundlenamestyle amiga
linkmsgbasedir @D/msg
linkfilebasedir passthrough
forwardrequestmask fido.* ru.*
denyfwdmask local.*
areafixecholimit 100
filefixecholimit 200
autoareacreatesubdirs
autofilecreatesubdirs
filebox @D/box
fileboxalways
tickerpacktobox
arcnetmail
norules
reducedseenby
availlist uniqueone
)";

// Loads kFullLink and checks each field of the only link.
TEST_F(LinkStatements, RealisticLinkLoadsEveryField) {
    ConfigRun run = load(kFullLink);
    ASSERT_NE(run.config, nullptr) << run.out;
    EXPECT_EQ(run.out, "");
    ASSERT_EQ(run.config->links.size(), 1u);
    const LinkRecord& l = run.config->links[0];
    auto d = [&](const std::string& name) { return dir() + "/" + name; };

    EXPECT_EQ(addressText(l.aka), "2:5020/1.7");
    // ourAka is an index into the addresses, not an address. 1 is the second address line.
    EXPECT_EQ(l.ourAka, 1u);
    EXPECT_EQ(addressText(l.packAka), "2:5020/2");
    EXPECT_EQ(l.name, "Uplink Hub");
    EXPECT_EQ(l.handle, "Hub Handle");
    EXPECT_EQ(l.pwd, "secret");
    // Dereferences each optional password, so any of them being unset fails the test instead of
    // comparing empty values.
    EXPECT_EQ(bracketed({*l.pktPwd, *l.ticPwd, *l.areafixPwd, *l.filefixPwd, *l.bbsPwd, *l.sessionPwd}),
              "[pkt][tic][af][ff][bbs][sess]");
    EXPECT_EQ(l.email, "hub@example.org");
    EXPECT_EQ(l.emailFrom, "me@example.org");
    EXPECT_EQ(l.emailSubj, "Mail from the hub");
    // "uue" is stored as 2.
    EXPECT_EQ(l.emailEncoding, 2);
    EXPECT_EQ(l.packer, 0u);
    EXPECT_EQ(l.linkGrp, "Group A");
    // Groups are split on commas and on spaces, so "A,B C" gives three entries. linkgrp, by
    // contrast, keeps "Group A" whole.
    EXPECT_EQ(bracketed(l.accessGrp), "[A][B][C]");
    EXPECT_EQ(l.autoAreaCreateFile, d("areas.cfg"));
    EXPECT_EQ(l.autoFileCreateFile, d("files.cfg"));
    EXPECT_EQ(l.autoAreaCreateDefaults, "-b squish -g A");
    EXPECT_EQ(l.autoFileCreateDefaults, "-g F");
    EXPECT_EQ(l.forwardRequestFile, d("fwd.lst"));
    EXPECT_EQ(l.denyFwdFile, d("deny.lst"));
    EXPECT_EQ(l.forwardFileRequestFile, d("ffwd.lst"));
    EXPECT_EQ(l.remoteRobotName, "AreaFix");
    EXPECT_EQ(l.remoteFileRobotName, "FileFix");
    EXPECT_EQ(bracketed(l.optGrp), "[X][Y]");
    EXPECT_EQ(l.msgBaseDir, d("msg/"));
    // A plain "passthrough" is kept as written, not resolved under dir().
    EXPECT_EQ(l.fileBaseDir, "passthrough");
    EXPECT_EQ(bracketed(l.forwardRequestMask), "[fido.*][ru.*]");
    EXPECT_EQ(bracketed(l.denyFwdMask), "[local.*]");
    EXPECT_EQ(l.fileBox, d("box/"));

    // Every number and flag, in record order.
    const std::vector<std::int64_t> numbers = {
        l.autoAreaCreate, l.autoFileCreate, l.areafix, l.filefix, l.filefixFsc87Subset,
        l.forwardRequests, l.forwardFileRequests, l.denyFwdReqAccess, l.denyUncondFwdReqAccess,
        l.allowEmptyPktPwd, l.allowPktAddrDiffer, l.forwardPkts, l.echoMailFlavour,
        l.fileEchoFlavour, l.forwardAreaPriority, l.forwardFilePriority, l.noTic, l.pause,
        l.autoPause, l.level, l.arcmailSize, l.pktSize, l.maxUnpackedNetmail, l.packNetmail,
        l.export_, l.import, l.mandatory, l.manual, l.delNotReceivedTic, l.advancedAreafix,
        l.linkBundleNameStyle, l.areafixEchoLimit, l.filefixEchoLimit, l.autoAreaCreateSubdirs,
        l.autoFileCreateSubdirs, l.fileBoxAlways, l.tickerPackToBox, l.arcNetmail, l.noRules,
        l.reducedSeenBy, l.availList};
    // Traced against kFullLink in order. off, 0 and no give 0. Bare statements, on, yes and 1 give
    // 1. "secure" gives 1 for allowemptypktpwd but 2 for forwardpkts. hold gives 1 and crash gives
    // 2. earea gives 1 for pause. amiga gives 4. uniqueone gives 2.
    const std::vector<std::int64_t> expected = {
        1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2, 1, 2, 3, 4, 1, 1, 30, 250, 500, 300, 50, 1,
        0, 0, 1, 1, 1, 1, 4, 100, 200, 1, 1, 1, 1, 1, 1, 1, 2};
    EXPECT_EQ(numbers, expected);
}

// The first link comes before any address, so it has no ourAka. The second comes after two
// addresses and gets index 0, the first one. The name keeps its inner double space, and the handle
// is taken from the name when no handle is given.
TEST_F(LinkStatements, LinkStartValuesWithoutDefaults) {
    ConfigRun run = load("link Early\naddress 2:5020/1\naddress 2:5020/2\nlink Late\nlink Many  Words\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    const auto& links = run.config->links;
    EXPECT_EQ(links[0].ourAka, std::nullopt) << "no own address yet";
    EXPECT_EQ(links[1].ourAka, 0u);
    EXPECT_EQ(links[2].name, "Many  Words");
    EXPECT_EQ(links[2].handle, "Many  Words");
    const LinkRecord& l = links[1];
    // Without linkdefaults, a new link starts with areafix, filefix, export and import at 1,
    // maxUnpackedNetmail at 100, and mandatory, level and pause at 0.
    EXPECT_EQ(std::vector<int>({l.areafix, l.filefix, l.export_, l.import, l.maxUnpackedNetmail,
                                l.mandatory, l.level, l.pause}),
              std::vector<int>({1, 1, 1, 1, 100, 0, 0, 0}));
    EXPECT_FALSE(l.pwd);
}

// Statements in a linkdefaults block fill a record that each later link copies when it starts.
// Changes to one link touch neither the other links nor the defaults. optgrp replaces the
// inherited list instead of adding to it. password fills every password field, so after "pktpwd
// own" link Two still has ticPwd "shared".
TEST_F(LinkStatements, EachLinkGetsItsOwnCopyOfTheDefaults) {
    ConfigRun run = load(
        "address 2:5020/1\n"
        "linkdefaults\n"
        "password shared\n"
        "optgrp A B\n"
        "level 10\n"
        "linkmsgbasedir @D/msg\n"
        "linkdefaults end\n"
        "link One\n"
        "link Two\n"
        "optgrp C\n"
        "pktpwd own\n"
        "level 20\n"
        "linkmsgbasedir @D/files\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    EXPECT_EQ(run.out, "");
    const LinkRecord& one = run.config->links[0];
    const LinkRecord& two = run.config->links[1];
    const LinkRecord& defaults = *run.config->linkDefaults;
    EXPECT_EQ(bracketed(one.optGrp), "[A][B]");
    EXPECT_EQ(bracketed(two.optGrp), "[C]");
    EXPECT_EQ(bracketed(defaults.optGrp), "[A][B]");
    EXPECT_EQ(one.level, 10);
    EXPECT_EQ(two.level, 20);
    EXPECT_EQ(defaults.level, 10);
    EXPECT_EQ(one.pktPwd, "shared");
    EXPECT_EQ(two.pktPwd, "own");
    EXPECT_EQ(two.ticPwd, "shared");
    EXPECT_EQ(one.msgBaseDir, dir() + "/msg/");
    EXPECT_EQ(two.msgBaseDir, dir() + "/files/") << "a link replaces an inherited path once";
    EXPECT_EQ(defaults.msgBaseDir, dir() + "/msg/");
    EXPECT_EQ(one.ourAka, 0u);

    // The same path twice for one link is refused, and twice in one block; a block opened
    // again may replace what the first one gave.
    expectRefused("linkdefaults\nlinkmsgbasedir @D/msg\nlink A\nlinkmsgbasedir @D/files\n"
                  "linkmsgbasedir @D/msg\nlinkdefaults begin\nlinkmsgbasedir @D/files\n"
                  "linkmsgbasedir @D/msg\n",
                  "@5Duplicate path!\n@5error 1 in: linkmsgbasedir @D/msg\n"
                  "@8Duplicate path!\n@8error 1 in: linkmsgbasedir @D/msg\n");
}

// BEGIN and End are matched without regard to case. A block with no end is closed by the next link
// statement. "destroy" drops the defaults record and closes the block, so link C gets the built-in
// start values.
TEST_F(LinkStatements, LinkDefaultsBeginEndDestroy) {
    ConfigRun run = load(
        "linkdefaults BEGIN\nlevel 5\nlinkdefaults End\nlink A\nlevel 6\n"
        "linkdefaults\nlevel 7\nlink B\nlevel 8\n"
        "linkdefaults destroy\nlink C\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    const auto& links = run.config->links;
    EXPECT_EQ(links[0].level, 6);
    EXPECT_EQ(links[1].level, 8) << "a link statement closes the block";
    EXPECT_EQ(links[2].level, 0) << "after destroy the built-in start values";
    EXPECT_EQ(links[2].areafix, 1);
    EXPECT_FALSE(run.config->linkDefaults);
    EXPECT_EQ(run.config->linkDefaultsOpen, 0);
    // A second block keeps what the first one set.
    run = load("linkdefaults\nlevel 5\nlinkdefaults end\nlinkdefaults begin\nmanual\nlink A\n");
    EXPECT_EQ(run.config->links[0].level, 5);
    EXPECT_EQ(run.config->links[0].manual, 1);
}

// password fills every password field. pktPwd is cut to 8 characters, so "twelve-chars" becomes
// "twelve-c" while pwd and sessionPwd keep the whole word. A bare password or ticpwd stores an
// empty string, not an unset value. For link C, a later pktpwd or ticpwd overrides only its own
// field, and areafixPwd keeps "x".
TEST_F(LinkStatements, PasswordsAndTheCutPacketPassword) {
    makeFile("config", "link A\npassword twelve-chars\nlink B\npassword\nlink C\npassword x\n"
                       "pktpwd nine-chars\nticpwd\n");
    ConfigRun run = loadFile(file("config"));
    ASSERT_NE(run.config, nullptr) << run.out;
    const auto& links = run.config->links;
    EXPECT_EQ(links[0].pktPwd, "twelve-c");
    EXPECT_EQ(links[0].pwd, "twelve-chars");
    EXPECT_EQ(links[0].sessionPwd, "twelve-chars");
    EXPECT_EQ(links[1].pwd, "");
    EXPECT_EQ(links[1].bbsPwd, "");
    EXPECT_EQ(links[2].pktPwd, "nine-cha");
    EXPECT_EQ(links[2].pwd, "x");
    EXPECT_EQ(links[2].ticPwd, "");
    EXPECT_EQ(links[2].areafixPwd, "x");
}

// ourAka is stored as the index 1. Addresses added later go after it, so the index still names
// 2:5020/2. The "@fidonet" domain in the ouraka line still matches an address written without one.
TEST_F(LinkStatements, OurAkaStaysTheSameAddressWhileAddressesGrow) {
    ConfigRun run = load("address 2:5020/1\naddress 2:5020/2\nlink A\nouraka 2:5020/2@fidonet\n"
                         "address 2:5020/3\naddress 2:5020/4\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    const ConfigRecord& c = *run.config;
    ASSERT_EQ(c.links[0].ourAka, 1u);
    EXPECT_EQ(addressText(c.addresses[*c.links[0].ourAka]), "2:5020/2");
}

// aka and packaka never refuse a line. Text that is not an address, or a missing value, gives
// 0:0/0, and words after a valid address are ignored.
TEST_F(LinkStatements, AddressesAreReadWithoutComplaint) {
    ConfigRun run = load("link A\naka not an address\npackaka\nlink B\naka 2:5020/7.1 trailing\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    EXPECT_EQ(addressText(run.config->links[0].aka), "0:0/0");
    EXPECT_EQ(addressText(run.config->links[0].packAka), "0:0/0");
    EXPECT_EQ(addressText(run.config->links[1].aka), "2:5020/7.1");
}

// anninclude and annexclude are accepted once a link and an annareatag both exist. "A,B" is split
// on the comma.
TEST_F(LinkStatements, AnnouncementListsNeedALinkAndATag) {
    ConfigRun run = load("link A\nannareatag ANNOUNCE\nanninclude A,B\nannexclude C\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    EXPECT_EQ(bracketed(run.config->announces[0].annInclude), "[A][B]");
    EXPECT_EQ(bracketed(run.config->announces[0].annExclude), "[C]");
}

// Each RefusedCase has a label, a config and the expected output. The configs have no final
// newline, so the last line is still read and reported. The autopause value must be a plain number
// that fits: "3d", nothing and an oversized number all give "Parameter missing". Boolean and
// linkdefaults keywords that are not recognised fail with error 2 and no message.
TEST_F(LinkStatements, FaultyStatements) {
    const RefusedCase cases[] = {
        {"handle", "link A\nhandle", "@2Parameter missing after handle!\n@2error 1 in: handle\n"},
        {"linkgrp", "link A\nLinkGrp", "@2Parameter missing after LinkGrp!\n@2error 1 in: LinkGrp\n"},
        {"string", "link A\nemail",
         "Line 2: There is a parameter missing after email!\n@2error 1 in: email\n"},
        {"ouraka not ours", "address 2:5020/1\nlink A\nouraka 2:5020/9",
         "@3Address 2:5020/9 is not our aka!\n@3error 2 in: ouraka 2:5020/9\n"},
        {"ouraka", "link A\nouraka", "@2Parameter missing after ouraka!\n@2error 2 in: ouraka\n"},
        {"autopause", "link A\nautopause 3d\nautopause\nautopause 99999999999",
         "@2Parameter missing after autopause!\n@2error 1 in: autopause 3d\n"
         "@3Parameter missing after autopause!\n@3error 1 in: autopause\n"
         "@4Parameter missing after autopause!\n@4error 1 in: autopause 99999999999\n"},
        {"count", "link A\nforwardareapriority -1",
         "@2Negative value of forwardareapriority is invalid!\n"
         "@2error 1 in: forwardareapriority -1\n"},
        {"decimal", "link A\nlevel high",
         "@2Error in number representation : high . high!\n@2error 1 in: level high\n"},
        {"boolean", "link A\nexport maybe", "@2error 2 in: export maybe\n"},
        {"file", "link A\ndenyfwdfile @D/nothing",
         "@2File not found or no permission: @D/nothing!\n@2error 2 in: denyfwdfile @D/nothing\n"},
        {"file twice", "link A\ndenyfwdfile @D/deny.lst\ndenyfwdfile @D/fwd.lst",
         "@3Duplicate file name!\n@3error 1 in: denyfwdfile @D/fwd.lst\n"},
        {"enumeration", "link A\npause never", "@2Wrong Pause parameter!\n@2error 1 in: pause never\n"},
        {"linkdefaults", "linkdefaults open", "@1error 2 in: linkdefaults open\n"},
    };
    expectRefused(cases);
}

TEST_F(LinkStatements, LinkStatementFailuresStopTheReading) {
    struct Case {
        const char* config;
        const char* out;
    } cases[] = {
        {"link\nsysop never read\n", "@1There is a name missing after link!\n"},
        {"echoarea E @D/msg\nlink B\n",
         "@2Can't define links after EchoArea of FileArea statements!\n"},
        {"filearea F @D/files\nLink\n",
         "@2There is a name missing after Link!\n"
         "@2Can't define links after EchoArea of FileArea statements!\n"},
        {"level 5\n", "@1You must define a link first before you use level!\n"},
    };
    for (const Case& c : cases) {
        ConfigRun run = load(c.config);
        EXPECT_EQ(run.out, expand(c.out)) << c.config;
        EXPECT_EQ(run.exitStatus, 78) << c.config;
    }
    // Netmail, local, bad and dupe areas do not close the list of links.
    ConfigRun run = load("netmailarea NET @D/msg\nlocalarea L @D/msg\nbadarea BAD @D/msg\n"
                         "dupearea DUPE @D/msg\nlink A\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    EXPECT_EQ(run.config->links.size(), 1u);
}

}  // namespace
