// The message area statements: names, message bases, start values, every option and its
// refusals, links by address and by mask, and the echo-area defaults.

#include <gtest/gtest.h>

#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

// Two own addresses and four links (2:5020/2 and its point are two links), in a file of their
// own so that the area statement is line 2 of "config".
const std::string kLinks = "include @D/links\n";

// Fixture for the area tests: SetUp makes the msg directory the bases point into and writes the
// links file that kLinks includes, so every test here can subscribe A, B, P and O by address.
class AreaStatements : public ConfigHarness {
protected:
    void SetUp() override {
        // The base SetUp runs first; the msg directory and links file are then made under dir(),
        // the directory that @D names in config text, as the expected fileName dir() + "/msg/fido"
        // for @D/msg/fido shows.
        ConfigHarness::SetUp();
        makeDir("msg");
        // Each aka gives the link named just before it its address: A 2:5020/1, B 2:5020/2, P
        // 2:5020/2.1, O 2:463/5. The two address lines are the own addresses that -a may pick, and
        // their order sets the useAka index: 0 for 2:5020/1042, 1 for the point.
        makeFile("links", "address 2:5020/1042\naddress 2:5020/1042.1\nlink A\naka 2:5020/1\n"
                          "link B\naka 2:5020/2\nlink P\naka 2:5020/2.1\nlink O\naka 2:463/5\n");
    }
};

// One line for each area statement: echo, local and netmail areas are kept in file order, netarea
// lands in netmailAreas beside netmailarea, and badarea and dupearea each fill a single record.
TEST_F(AreaStatements, NamesBasesAndStartValues) {
    ConfigRun run = load(kLinks +
                         "echoarea \"Fido.Test\" @D/msg/fido\n"
                         "EchoArea Pass PassThrough\n"
                         "echoarea \" rel/base -b Jam\n"
                         "localarea Mine @D/msg/mine\n"
                         "netmailarea NetMail @D/msg/net -d Mail\n"
                         "netarea Net2 @D/msg/net2\n"
                         "badarea Bad1 @D/msg/bad\n"
                         "badarea Bad2 @D/msg/bad2\n"
                         "dupearea Dupes @D/msg/dupe\n");
    // run.out holds the loader's messages, and printing it on failure shows why a load was
    // refused.
    ASSERT_NE(run.config, nullptr) << run.out;
    EXPECT_EQ(run.out, "");
    const ConfigRecord& c = *run.config;
    // Fido.Test has no options, so it shows the start values: msgbType 1 (the value -b msg gives),
    // dupeHistory 7, dosFile 1, and -1 for owner, group and permission.
    const AreaRecord& fido = c.echoAreas[0];
    EXPECT_EQ(fido.areaName, "Fido.Test");
    EXPECT_EQ(fido.fileName, dir() + "/msg/fido") << "stored as written, not checked";
    EXPECT_EQ(std::vector<int>({fido.msgbType, fido.dupeHistory, fido.dosFile, fido.fileOwner,
                                fido.fileGroup, fido.filePerm}),
              std::vector<int>({1, 7, 1, -1, -1, -1}));
    EXPECT_EQ(fido.useAka, 0u);
    // PassThrough in the place of a path gives msgbType 4 and leaves fileName empty.
    EXPECT_EQ(c.echoAreas[1].msgbType, 4);
    EXPECT_FALSE(c.echoAreas[1].fileName);
    // A lone double quote is kept as the area name and the word after it is taken as the path; -b
    // Jam gives msgbType 8.
    EXPECT_EQ(c.echoAreas[2].areaName, "\"");
    EXPECT_EQ(c.echoAreas[2].fileName, "rel/base");
    EXPECT_EQ(c.echoAreas[2].msgbType, 8);
    EXPECT_EQ(c.localAreas[0].areaName, "Mine");
    // Both netmailarea and netarea fill netmailAreas, so Net2 is its second entry; -d Mail on the
    // first line set that area's description.
    ASSERT_EQ(c.netmailAreas.size(), 2u);
    EXPECT_EQ(c.netmailAreas[0].description, "Mail");
    EXPECT_EQ(c.netmailAreas[1].areaName, "Net2");
    EXPECT_EQ(c.badArea.areaName, "Bad2") << "a second badarea replaces the first";
    EXPECT_EQ(c.dupeArea.fileName, dir() + "/msg/dupe");
}

// Each case appends options to one echoarea line and turns echoAreas[0] into text with its getter,
// which is compared with the expected string.
TEST_F(AreaStatements, OptionsStoreTheirValues) {
    // number and text build getters from a pointer to an AreaRecord member, so a case names only
    // the field it checks.
    auto number = [](int AreaRecord::*field) {
        return [field](const ConfigRecord& c) { return std::to_string(c.echoAreas[0].*field); };
    };
    auto text = [](std::optional<std::string> AreaRecord::*field) {
        return [field](const ConfigRecord& c) { return testing_support::text(c.echoAreas[0].*field); };
    };
    // Fifteen flag fields are joined into one digit string, in the order of the option lists
    // below. In the first flag case -nodosfile makes the tenth digit 0 while every other option
    // sets its digit to 1, giving 111111111011111.
    auto flags = [](const ConfigRecord& c) {
        const AreaRecord& a = c.echoAreas[0];
        std::string all;
        for (int f : {a.tinySb, a.killSb, a.keepUnread, a.killRead, a.hide, a.kill, a.manual,
                      a.mandatory, a.debug, a.dosFile, a.keepSb, a.noLink, a.noPack, a.ccOff, a.noPause})
            all += std::to_string(f);
        return all;
    };
    // The trailing space lets each case append its options straight after the base path @D/msg.
    const std::string area = kLinks + "echoarea E @D/msg ";
    // -b is case-blind in both option and value, and the last one wins: -B jam then -b msg leaves
    // 1, while -b Squish gives 2. A negative -p keeps the 30 from echoareadefaults, and -$m 500
    // followed by -$M -5 leaves max at 0.
    const StoredCase cases[] = {
        {"-b squish", area + "-b Squish", number(&AreaRecord::msgbType), "2"},
        {"-b msg", area + "-B jam -b msg", number(&AreaRecord::msgbType), "1"},
        {"-p", area + "-nopack -p 0x10", [](const ConfigRecord& c) {
             // -p reads 0x10 as hex 16 and clears the noPack set by the -nopack before it; in the
             // next case 010 is read as octal 8.
             return std::to_string(c.echoAreas[0].purge) + " " + std::to_string(c.echoAreas[0].noPack);
         }, "16 0"},
        {"-p octal", area + "-p 010", number(&AreaRecord::purge), "8"},
        {"-p negative", "echoareadefaults -p 30\n" + area + "-p -1", number(&AreaRecord::purge), "30"},
        {"-$m", area + "-$m 500 -$M -5", number(&AreaRecord::max), "0"},
        {"-a", area + "-a 2:5020/1042.1", [](const ConfigRecord& c) {
             // -a must name one of the own addresses and stores its index: 2:5020/1042.1 is the
             // second, so useAka is 1.
             return std::to_string(*c.echoAreas[0].useAka);
         }, "1"},
        {"-lr -lw", area + "-lr 10 -LW 0020", [](const ConfigRecord& c) {
             // Unlike -p, -lr and -lw read 0020 as decimal 20, leading zeros and all.
             return std::to_string(c.echoAreas[0].levelRead) + " " + std::to_string(c.echoAreas[0].levelWrite);
         }, "10 20"},
        {"flags on", area + "-tinysb -killsb -keepunread -killread -h -k -manual -mandatory -debug "
                            "-nodosfile -keepsb -nolink -nopack -ccoff -nopause",
         flags, "111111111011111"},
        {"flags off", area + "-hide -nohide -kill -nokill -ccoff -ccon -nopack -pack -nolink -link "
                             "-notinysb -nokillsb -nokeepunread -nokillread -nomanual -nomandatory "
                             "-nodebug -dosfile -nokeepsb -noccoff -pause",
         flags, "000000000100000"},
        {"-dupecheck", area + "-dupecheck MOVE", number(&AreaRecord::dupeCheck), "2"},
        {"-dupecheck del", area + "-dupecheck move -dupecheck del", number(&AreaRecord::dupeCheck), "1"},
        {"-dupehistory", area + "-dupehistory 14", number(&AreaRecord::dupeHistory), "14"},
        {"-g", area + "-g Fido", text(&AreaRecord::group), "Fido"},
        {"-d quoted", area + "-d \"Fido  test   area\" -h", text(&AreaRecord::description),
         "Fido test area"},
        {"-d word", area + "-d Word -h", text(&AreaRecord::description), "Word"},
        {"-$ -0 -fowner", area + "-$ -0 -fowner news -fperm 644", number(&AreaRecord::filePerm), "420"},
        {"-sbadd -sbign", area + "-sbadd(5020/1,463/2) -SbIgn( 1:2/3 ) -h", [](const ConfigRecord& c) {
             // The sbadd and sbign lists sit in parentheses joined to the option, with spaces
             // allowed inside; 5020/1 with no zone is stored as 0:5020/1.0. In the cases before
             // this one, -dupecheck gives move 2 and del 1 and the last one counts, -d collapses
             // the spaces of a quoted text to single ones, and -fperm 644 is read as octal and
             // stored as 420.
             return addressList(c.echoAreas[0].sbAdd) + "| " + addressList(c.echoAreas[0].sbIgnore);
         }, "0:5020/1.0 0:463/2.0 | 0:2/3.0 "},
    };
    expectStored(cases);
}

// Each case is one line after kLinks with the messages it must produce. Stray tokens are reported
// one by one and parsing goes on to later options, as x followed by -p shows. An address or a bare
// word such as base where the path belongs is refused, while rel/base was accepted. -dupehistory
// refuses 0x7 although -p takes hex, and once the area option -h follows a link, -r is no longer a
// link option and is unknown.
TEST_F(AreaStatements, FaultyLines) {
    const FaultyLineCase cases[] = {
        {"echoarea", "There are parameters missing after echoarea!", 1},
        {"localarea L", "There is a pathname missing localarea!", 2},
        {"echoarea E base", "There is a pathname missing echoarea!", 2},
        {"echoarea E 2:5020/1", "There is a pathname missing echoarea!", 2},
        {"echoarea E @D/msg -b", "An msgbase type is missing after -b in areaOptions!", 1},
        {"echoarea E @D/msg -b hudson", "MsgBase type hudson not valid after -b in areaOptions!", 1},
        {"echoarea E passthrough -b squish",
         "Logical Defect!! You could not make a Squish Area Passthrough!", 1},
        {"echoarea E passthrough -b jam", "Logical Defect!! You could not make a Jam Area Passthrough!", 1},
        {"echoarea E passthrough -b msg",
         "Logical Defect!! You could not make a *.msg Area Passthrough!", 1},
        {"echoarea E @D/msg -p", "Number is missing after -p in areaOptions!", 1},
        {"echoarea E @D/msg -p 12k", "Number is wrong after -p in areaOptions!", 1},
        {"echoarea E @D/msg -$m", "Number is missing after -$m in areaOptions!", 1},
        {"echoarea E @D/msg -$m x", "Number is wrong after -$m in areaOptions!", 1},
        {"echoarea E @D/msg -a", "Address is missing after -a in areaOptions!", 1},
        {"echoarea E @D/msg -a 2:5020/1", "2:5020/1 not found as address.", 1},
        {"echoarea E @D/msg -lr", "Number is missing after -lr in areaOptions!", 1},
        {"echoarea E @D/msg -lr +5", "Number is wrong after -lr in areaOptions!", 1},
        {"echoarea E @D/msg -lw -5",
         "Number is wrong after -lw in areaOptions (negative values not alloved)!", 1},
        {"echoarea E @D/msg -lw", "Number is missing after -lw in areaOptions!", 1},
        {"echoarea E @D/msg -dupecheck", "Missing dupeCheck parameter!", 1},
        {"echoarea E @D/msg -dupecheck kill", "Wrong dupeCheck parameter!", 1},
        {"echoarea E @D/msg -dupehistory", "Number is missing after -dupehistory in areaOptions!", 1},
        {"echoarea E @D/msg -dupehistory 0x7", "Number is wrong after -dupeHistory in areaOptions!", 1},
        {"echoarea E @D/msg -g", "Parameter missing after -g!", 1},
        {"echoarea E @D/msg -d", "Error in area description!", 1},
        {"echoarea E @D/msg -fperm", "Missing permission parameter!", 1},
        {"echoarea E @D/msg -fperm 9", "Error in number representation : 9 . 9!", 1},
        {"echoarea E @D/msg -h -Frobnicate -k", "unknown area option \"-Frobnicate\"!", 1},
        {"echoarea E @D/msg x 5 -h *",
         "Error in areaOptions token=x!\nError in areaOptions token=5!\n"
         "Error in areaOptions token=*!", 3},
        {"echoarea E @D/msg x -p",
         "Error in areaOptions token=x!\nNumber is missing after -p in areaOptions!", 2},
        {"echoarea E @D/msg 2:5020/9 2:5020/1", "no links like \"2:5020/9\" in config!", 1},
        {"echoarea E @D/msg x 2:5020/1 2:5020/1.0",
         "Error in areaOptions token=x!\nlink 2:5020/1.0 subscribed twice!", 2},
        {"echoarea E @D/msg 2:5020/1 -h -r", "unknown area option \"-r\"!", 1},
    };
    expectFaultyLines(kLinks, cases);
    // With blank set to two spaces, badarea[blank] has no area name and echoareadefaults[blank]
    // has no parameters; both are reported and the load is refused.
    expectRefused("set blank=\"  \"\nbadarea[blank]\nechoareadefaults[blank]\n",
                  "@2There is an areaname missing after badarea!\n@2error 1 in: badarea[blank]\n"
                  "@3There are parameters missing after echoareadefaults!\n"
                  "@3error 2 in: echoareadefaults[blank]\n");
    // A missing -fowner word is only noted.
    ConfigRun run = load(kLinks + "echoarea E @D/msg -fowner\n");
    // Unlike a missing -fperm value, a missing -fowner value still lets the config load.
    ASSERT_NE(run.config, nullptr);
    EXPECT_EQ(run.out, expand("@2Missing ownership parameter!\n"));
}

// A link word can be an address or a mask. In subscriptionList each link shows four digits. Traced
// through these lines, a plain subscription starts at 1100, -r clears the second digit, -w clears
// the first, -mn sets the third and -def sets the fourth, each acting on the links named just
// before it.
TEST_F(AreaStatements, LinksByAddressAndByMask) {
    ConfigRun run = load(kLinks +
                         "echoarea One @D/msg 2:5020/2.1 -r -def 2:5020/1 -w -mn -h\n"
                         "echoarea Net @D/msg 2:5020/* -r\n"
                         "echoarea Points @D/msg *:*/*.1\n"
                         "echoarea Zero @D/msg 2:*/*.0\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    EXPECT_EQ(run.out, "");
    const ConfigRecord& c = *run.config;
    // P comes first and takes -r and -def, going from 1100 to 1001; A takes -w and -mn, going from
    // 1100 to 0110. -h is an area option and sets hide whichever link precedes it.
    EXPECT_EQ(subscriptionList(c, c.echoAreas[0].downlinks), "P:1001 A:0110 ");
    EXPECT_EQ(c.echoAreas[0].hide, 1);
    // A mask subscribes every link that matches it, as mandatory; link options apply to all.
    EXPECT_EQ(subscriptionList(c, c.echoAreas[1].downlinks), "A:1010 B:1010 P:1010 ");
    EXPECT_EQ(subscriptionList(c, c.echoAreas[2].downlinks), "P:1110 ");
    // An address without point matches as zone:net/node.0 too.
    EXPECT_EQ(subscriptionList(c, c.echoAreas[3].downlinks), "A:1110 B:1110 O:1110 ");
}

// The rights of a subscription come from the area as the line stands at its link word: a group
// given later does not reach back (only -lr and -lw decide every subscription again), and link
// options still apply to what the link word before them subscribed.
TEST_F(AreaStatements, RightsFollowTheAreaAsItStandsAtEachLink) {
    // Only G is declared a public group.
    ConfigRun run = load(kLinks + "publicgroup G\n" +
                         "echoarea Order @D/msg -g G 2:5020/1 -r -g H 2:5020/2 *:*/*.1 -w\n"
                         "echoarea Again @D/msg -g G 2:5020/1 -r -g H 2:5020/2 -lr 0\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    const ConfigRecord& c = *run.config;
    // A is subscribed while the group is the public G, so it starts at 1100 and -r leaves 1000. B
    // and the mask's P come after -g H and get neither of the first two digits, P keeping only the
    // mask's third, so -w has nothing left to clear.
    EXPECT_EQ(subscriptionList(c, c.echoAreas[0].downlinks), "A:1000 B:0000 P:0010 ");
    // The final -lr 0 works out both subscriptions again under group H, so A loses the first digit
    // it had kept.
    EXPECT_EQ(subscriptionList(c, c.echoAreas[1].downlinks), "A:0000 B:0000 ");
}

TEST_F(AreaStatements, MaskSkipsALinkThatCannotBeSubscribed) {
    // Two links of one address: the mask finds the first for both and reports the second time.
    ConfigRun run = load("link A\naka 2:5020/1\nlink A2\naka 2:5020/1\nechoarea E @D/msg 2:5020/1 2:*/*\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    // There are two messages, one for each time 2:5020/1 resolves to A again; A keeps the 1100 of
    // its plain subscription, and A2 gets none.
    EXPECT_EQ(run.out, expand("@5link 2:5020/1 subscribed twice!\n@5link 2:5020/1 subscribed twice!\n"));
    EXPECT_EQ(subscriptionList(*run.config, run.config->echoAreas[0].downlinks), "A:1100 ");
}

TEST_F(AreaStatements, LinkChosenByTheAreasOwnAddress) {
    ConfigRun run = load("address 2:5020/1042\naddress 2:5020/1042.1\n"
                         "link First\naka 2:5020/1\nlink Second\naka 2:5020/1\nouraka 2:5020/1042.1\n"
                         "echoarea E @D/msg 2:5020/1\nechoarea F @D/msg -a 2:5020/1042.1 2:5020/1\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    // Without -a, the link found for 2:5020/1 is First. The ouraka after link Second ties Second
    // to 2:5020/1042.1, so the next area, whose -a names that address, picks Second.
    EXPECT_EQ(subscriptionList(*run.config, run.config->echoAreas[0].downlinks), "First:1100 ");
    EXPECT_EQ(subscriptionList(*run.config, run.config->echoAreas[1].downlinks), "Second:1100 ");
}

// An `aka` between area lines moves the link defined last: the lines after it find that link at
// its new address, by the address and by a mask, and no longer at its old one.
TEST_F(AreaStatements, ALinkMovedBetweenAreaLinesIsFoundWhereItNowIs) {
    ConfigRun run = dispatchLines(kLinks +
                                  "echoarea Before @D/msg 2:463/5\n"
                                  "aka 2:463/7\n"
                                  "echoarea ByAddress @D/msg 2:463/7\n"
                                  "echoarea ByMask @D/msg 2:463/*\n"
                                  "echoarea Old @D/msg 2:463/5\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    // Only the line using the old address is refused, so echoAreas holds the other three in order.
    EXPECT_EQ(run.out, expand("@6no links like \"2:463/5\" in config!\n"
                              "@6error 1 in: echoarea Old @D/msg 2:463/5\n"));
    const ConfigRecord& c = *run.config;
    // Before the move O was at 2:463/5; afterwards the same link O is found at 2:463/7, and the
    // mask adds its third digit, giving 1110.
    EXPECT_EQ(subscriptionList(c, c.echoAreas[0].downlinks), "O:1100 ");
    EXPECT_EQ(subscriptionList(c, c.echoAreas[1].downlinks), "O:1100 ");
    EXPECT_EQ(subscriptionList(c, c.echoAreas[2].downlinks), "O:1110 ");
}

// The defaults line acts as a template: passthrough, group, purge, description and link A with -r
// carry into each echoarea or localarea after it, until echoareadefaults OFF.
TEST_F(AreaStatements, EchoAreaDefaults) {
    ConfigRun run = load(kLinks + "publicgroup G\n" +
                         "echoareadefaults -g G -p 5 -d \"From defaults\" passthrough 2:5020/1 -r\n"
                         "echoarea Plain\n"
                         "echoarea Linked 2:5020/2\n"
                         "localarea Based @D/msg -p -1 -g H\n"
                         "netmailarea Net @D/msg\n"
                         "echoareadefaults OFF\n"
                         "echoarea After @D/msg\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    const ConfigRecord& c = *run.config;
    const AreaRecord& plain = c.echoAreas[0];
    // Plain inherits passthrough, msgbType 4, so it needs no path.
    EXPECT_EQ(plain.msgbType, 4);
    EXPECT_EQ(plain.group, "G");
    EXPECT_EQ(plain.purge, 5);
    EXPECT_EQ(plain.description, "From defaults");
    EXPECT_EQ(subscriptionList(c, plain.downlinks), "A:1000 ") << "subscribed again with its link option";
    EXPECT_EQ(subscriptionList(c, c.echoAreas[1].downlinks), "A:1000 B:1100 ") << "a link, not a path";
    EXPECT_FALSE(c.echoAreas[1].fileName);
    const AreaRecord& based = c.localAreas[0];
    EXPECT_EQ(based.msgbType, 1) << "a message base of its own ends the pass-through";
    // -p -1 falls back to the defaults' purge of 5 instead of clearing it, and -g H replaces G
    // while A keeps the 1000 it got from the defaults.
    EXPECT_EQ(based.purge, 5);
    EXPECT_EQ(based.group, "H");
    EXPECT_EQ(subscriptionList(c, based.downlinks), "A:1000 ");
    EXPECT_TRUE(c.netmailAreas[0].downlinks.empty()) << "netmail areas do not start from the defaults";
    EXPECT_FALSE(c.netmailAreas[0].group);
    // After OFF an area starts from the same values as one with no defaults: msgbType 1 for a
    // path, dupeHistory 7, no group and no links.
    const AreaRecord& after = c.echoAreas[2];
    EXPECT_FALSE(after.group);
    EXPECT_TRUE(after.downlinks.empty());
    EXPECT_EQ(after.msgbType, 1);
    EXPECT_EQ(after.dupeHistory, 7);

    // The defaults line names 2:5020/1 before any link has that address, so the lookup fails at
    // that line even though link A is declared later in the file.
    expectRefused("echoareadefaults 2:5020/1\nlink A\naka 2:5020/1\nechoarea E @D/msg\n",
                  "@1no links like \"2:5020/1\" in config!\n@1error 1 in: echoareadefaults 2:5020/1\n");
}

}  // namespace
