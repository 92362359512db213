// lrenew on the configuration file a whole mail suite shares: links with their defaults, echo,
// file and BBS areas with subscriptions and masks, every link statement and area option. It
// loads without a word and the nodelist is updated as with a configuration of its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/updater_scene.h"

namespace {

using updater_scene::Scene;

// Every echo-area option; areas take them in turn.
const std::vector<std::string> kEchoOptions = {
    "-b squish", "-b jam", "-b msg", "-p 30", "-p 0x1e -$m 500", "-p -1", "-a 2:5020/1042.1",
    "-lr 0 -lw 0", "-tinysb -notinysb", "-killsb -nokillsb", "-keepunread -nokeepunread",
    "-killread -nokillread", "-h -hide -nohide", "-k -kill -nokill", "-manual -nomanual",
    "-mandatory -nomandatory", "-debug -nodebug", "-dosfile -nodosfile", "-keepsb -nokeepsb",
    "-nolink -link", "-nopack -pack", "-ccoff -noccoff -ccon", "-nopause -pause",
    "-dupecheck off", "-dupecheck move", "-dupecheck del", "-dupehistory 14", "-g PUB",
    "-d \"An echo area\"", "-d Word", "-$ -0", "-fperm 644", "-fowner news",
    "-sbadd(5020/1,463/2)", "-sbign(5020/3)"};

// Every file-area option.
const std::vector<std::string> kFileOptions = {
    "-a 2:5020/1042", "-lr 0", "-lw 0", "-p 7", "-p -1", "-h", "-hide -nohide", "-manual -nomanual",
    "-sendorig -nosendorig", "-pause -nopause", "-crc -nocrc", "-replace -noreplace",
    "-diz -nodiz", "-g PUB", "-d \"A file area\""};

const std::vector<std::string> kLinkOptions = {"", "-r", "-w", "-mn", "-def", "-r -mn"};

// The address of link `i`: nets of ten nodes, every seventh a point.
std::string linkAddress(std::size_t i) {
    // Nets of ten nodes start at 5000, and every seventh link becomes point 1 of its node: for
    // example, i = 23 gives 2:5002/4, and i = 13 (13 % 7 == 6) gives 2:5001/4.1.
    std::string address = "2:" + std::to_string(5000 + i / 10) + "/" + std::to_string(i % 10 + 1);
    return i % 7 == 6 ? address + ".1" : address;
}

// A hub's configuration under `root` (its directories and files made there).
std::string sharedConfiguration(const Scene& s) {
    const std::string root = s.root.path();
    // The result of mkdir is ignored, so a directory already present is accepted as well.
    for (const char* dir : {"msg", "files", "bbs", "box", "pub"})
        ::mkdir((root + "/" + dir).c_str(), 0755);
    // Each included or listed file exists but holds only a comment line, so the areas and rules in
    // the configuration come from the text built below.
    for (const char* file : {"areas.inc", "files.inc", "fwd.lst", "deny.lst", "ffwd.lst"})
        testing_support::writeFile(root + "/" + file, "# included\n");

    // Settings between "linkdefaults" and "linkdefaults end" are the defaults for every link
    // declared after them.
    std::string c =
        "name Test Hub\nsysop Jane Doe\naddress 2:5020/1042\naddress 2:5020/1042.1\n"
        "publicgroup PUB,NEWS\npack zip zip -9 $a $f\npack arj arj a $a $f\n"
        "linkdefaults\npassword default-pass\nlevel 100\nexport on\nimport on\n"
        "echomailflavour hold\npacker zip\nlinkmsgbasedir " + root + "/msg\nlinkdefaults end\n";
    const std::string linkStatements[] = {
        "ouraka 2:5020/1042.1", "packaka 2:5020/1042", "pktpwd pkt-pass", "ticpwd tic",
        "areafixpwd af", "filefixpwd ff", "bbspwd bbs", "sessionpwd sess", "handle The Handle",
        "email link@example.org", "emailfrom me@example.org", "emailsubj Mail", "emailencoding mime",
        "autoareacreate", "autofilecreate on", "areafix off", "filefix yes", "filefixfsc87subset",
        "forwardrequests", "forwardfilerequests", "denyfwdreqaccess", "denyuncondfwdreqaccess",
        "allowemptypktpwd secure", "allowpktaddrdiffer off", "forwardpkts secure", "packer arj",
        "packer none", "echomailflavour crash", "fileechoflavour direct", "linkgrp LG",
        "accessgrp PUB,NEWS", "autoareacreatefile " + root + "/areas.inc",
        "autofilecreatefile " + root + "/files.inc", "autoareacreatedefaults -b squish",
        "autofilecreatedefaults -g PUB", "forwardrequestfile " + root + "/fwd.lst",
        "denyfwdfile " + root + "/deny.lst", "forwardfilerequestfile " + root + "/ffwd.lst",
        "forwardareapriority 2", "forwardfilepriority 3", "remoterobotname AreaFix",
        "remotefilerobotname FileFix", "notic", "pause farea", "autopause 30", "level 200",
        "arcmailsize 500", "pktsize 300", "maxunpackednetmail 50", "packnetmail", "mandatory off",
        "manual off", "optgrp NEWS", "delnotreceivedtic", "advancedareafix",
        "linkbundlenamestyle addrdiff", "linkmsgbasedir passthrough", "linkfilebasedir " + root + "/files",
        "forwardrequestmask fido.*", "denyfwdmask local.*", "areafixecholimit 100",
        "filefixecholimit 100", "autoareacreatesubdirs", "autofilecreatesubdirs",
        "filebox " + root + "/box", "fileboxalways", "tickerpacktobox", "arcnetmail", "norules",
        "reducedseenby", "availlist unique", "password changed", "export", "import"};
    // The statements are dealt out round robin, so link i takes statements i, i + 50, i + 100 and
    // so on. For example, link 3 takes "ticpwd tic" and statement 53. Each statement lands on
    // exactly one link.
    const std::size_t linkCount = 50;
    for (std::size_t i = 0; i < linkCount; ++i) {
        c += "link Link " + std::to_string(i) + "\naka " + linkAddress(i) + "\n";
        // Each link takes its share of the link statements, so that every one is used.
        for (std::size_t k = i; k < std::size(linkStatements); k += linkCount) c += linkStatements[k] + "\n";
    }
    // The included files were created above, so both include lines resolve.
    c += "include " + root + "/areas.inc\ninclude " + root + "/files.inc\n";
    c += "netmailarea NetMail " + root + "/msg/netmail -b squish\n";
    c += "netarea Net2 " + root + "/msg/net2\n";
    c += "badarea BadMail " + root + "/msg/bad\ndupearea Dupes " + root + "/msg/dupes\n";
    c += "localarea Local " + root + "/msg/local -d \"Local only\"\n";
    // Until "echoareadefaults off", each echo area also subscribes link 0 (2:5000/1) read-only.
    // That is why the explicit subscribers below never pick link 0.
    c += "echoareadefaults -b squish -dupecheck move -g PUB " + linkAddress(0) + " -r\n";
    // 500 echo areas cycle through kEchoOptions. Every 25th area (a % 25 == 24) is passthrough and
    // has no directory.
    for (std::size_t a = 0; a < 500; ++a) {
        c += "echoarea FIDO.AREA" + std::to_string(a) + " ";
        c += a % 25 == 24 ? "passthrough" : root + "/msg/area" + std::to_string(a);
        c += " " + kEchoOptions[a % kEchoOptions.size()];
        if (a % 50 == 0) {
            // A mask over a net of links (not the one of link 0, which the defaults subscribe).
            c += " 2:500" + std::to_string(a / 50 % 4 + 1) + "/* -w\n";
            continue;
        }
        // Three links are chosen from indices 1 to 49, so link 0 never appears here. For example,
        // a = 1 with k = 1 gives (3 + 7) % 49 + 1 = 11, which is 2:5001/2, with kLinkOptions[2],
        // "-w".
        for (std::size_t k = 1; k <= 3; ++k)
            c += " " + linkAddress((a * 3 + k * 7) % (linkCount - 1) + 1) + " " +
                 kLinkOptions[(a + k) % kLinkOptions.size()];
        c += "\n";
    }
    // Switching the echo defaults off keeps link 0's default subscription out of the file areas.
    c += "echoareadefaults off\n";
    c += "fileareadefaults -g PUB -p 5 " + linkAddress(1) + "\n";
    // 100 file areas cycle through kFileOptions, and every tenth (a % 10 == 9) is passthrough.
    for (std::size_t a = 0; a < 100; ++a) {
        c += "filearea FILES" + std::to_string(a) + " ";
        c += a % 10 == 9 ? "passthrough" : root + "/files/area" + std::to_string(a);
        c += " " + kFileOptions[a % kFileOptions.size()];
        // Indices 2 to 49 skip links 0 and 1, because link 1 comes from the file-area defaults.
        // For example, a = 0 with k = 2 gives 2 % 48 + 2 = 4, which is 2:5000/5.
        for (std::size_t k = 2; k <= 3; ++k)
            c += " " + linkAddress((a * 5 + k) % (linkCount - 2) + 2) + " " +
                 kLinkOptions[(a + k) % kLinkOptions.size()];
        c += "\n";
    }
    c += "fileareadefaults off\n";
    // The BBS areas share one directory, written with and without a trailing slash, and with and
    // without a description.
    c += "bbsarea BBS1 " + root + "/bbs\nbbsarea BBS2 " + root + "/bbs/ -d \"Doors and games\"\n"
         "bbsarea BBS3 " + root + "/bbs -d Files\n";
    // Address masks and area masks are combined here, including a negated area, so the access
    // rules are parsed too.
    c += "readonly 2:5000/* FIDO.AREA1*\nreadonly * !FIDO.AREA10\nwriteonly 2:5001/* *\n";
    return c;
}

TEST(SharedConfiguration, HubConfigurationLoadsSilentlyAndTheListIsUpdated) {
    Scene s;
    auto issues = s.putInstanceAndWeeks(7, 1);
    // The nodediff is named with today's day extension, so the diff update picks it up for this
    // week.
    s.put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
    s.configure(sharedConfiguration(s) + "nodelist NODELIST\ndiffupdate " + s.inboundDir + "NODEDIFF\n");

    auto r = s.run();

    s.expectSilentRunLeaving(r, issues[1].list);
}

// The same configuration with one faulty area line is refused with the line named.
TEST(SharedConfiguration, OneFaultyAreaLineRefusesTheWholeConfiguration) {
    Scene s;
    s.putInstanceAndWeeks(7, 1);
    // The extra area names 2:9999/9, but linkAddress only produces nets 5000 to 5004, so no
    // configured link matches it.
    s.configure(sharedConfiguration(s) + "echoarea LATE " + s.root.path() + "/msg 2:9999/9\n"
                "nodelist NODELIST\n");

    auto r = s.run();

    // 78 is the exit code for a configuration that was refused before any update began.
    EXPECT_EQ(r.exitCode, 78);
    EXPECT_NE(r.out.find("no links like \"2:9999/9\" in config!"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Please correct above error(s) first!"), std::string::npos) << r.out;
    // The refused run leaves the week-old instance as the only list file.
    EXPECT_EQ(s.nodelistFiles().size(), 1u);
}

}  // namespace
