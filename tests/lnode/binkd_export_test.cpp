// The binkd export: what a mailer is given is validated (binkd takes "host:notaport", port 0 and a
// host that begins with '-' as it finds them, and one bad option stops its whole configuration),
// Down, Hold, repeated and hostless entries are skipped with their reasons; and the user list's
// names and lines.

#include <gtest/gtest.h>

#include "src/lnode/binkd_export.h"
#include "src/lnode/internet_host.h"
#include "src/lnode/userlist_export.h"

namespace {

TEST(BinkdExport, HostsAndPortsAMailerMayBeGiven) {
    struct Case {
        std::string host, port;
        bool good;
    } cases[] = {
        {"bbs.erb.pw", "", true},
        {"evg33.ru.", "", true},                  // fully qualified, final dot
        {"62.238.86.72", "24554", true},
        {"[2001:db8::1]", "24555", true},
        {"[::ffff:10.0.0.1]", "", true},
        {"localhost", "65535", true},
        {"-bad", "", false},                      // binkd reads it as an option
        {"-P", "", false},
        {"bad-.example.org", "", false},
        {"a..b", "", false},
        {".example.org", "", false},
        {"host name", "", false},
        {"host;rm -rf", "", false},
        {"host,other", "", false},                // binkd's list separator
        {"bbs_erb.pw", "", false},
        {std::string(64, 'a') + ".org", "", false},
        {"1.2.3.256", "", false},
        {"1.2.3", "", false},                     // all-digit last label: no name, no address
        {"2001:db8::1", "", false},               // IPv6 without brackets
        {"[2001:db8::1::2]", "", false},
        {"[1:2:3:4:5:6:7:8:9]", "", false},
        {"[]", "", false},
        {"", "", false},
        {"bbs.erb.pw", "notaport", false},
        {"bbs.erb.pw", "0", false},
        {"bbs.erb.pw", "65536", false},
        {"bbs.erb.pw", "-1", false},
        {"bbs.erb.pw", "08080", true},            // digits, within range
        {"bbs.erb.pw", "024554", false},          // more than five digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + " port " + c.port);
        EXPECT_EQ(binkdTargetProblem(c.host, c.port).empty(), c.good) << binkdTargetProblem(c.host, c.port);
    }
}

TEST(BinkdExport, WritesWhatBinkpReachesAndSaysWhyTheRestIsSkipped) {
    const char* const list =
        "Zone,2,ZC,Here,Sysop,-Unpublished-,300,INA:zc.example.org,IBN\r\n"
        "Host,5020,NC,Here,Sysop,-Unpublished-,300,CM\r\n"                                // no binkp: not counted
        ",1,One,Here,Sysop,-Unpublished-,300,INA:one.example.org,IBN:24555\r\n"
        ",2,Two,Here,Sysop,-Unpublished-,300,IBN:two.example.org,IBN:[2001:db8::2]:24556,IBN:-x\r\n"
        "Down,3,Three,Here,Sysop,-Unpublished-,300,INA:three.example.org,IBN\r\n"
        "Hold,4,Four,Here,Sysop,-Unpublished-,300,INA:four.example.org,IBN\r\n"
        "Pvt,5,Five,Here,Sysop,-Unpublished-,300,INA,IBN\r\n"
        ",6,Six,Here,Sysop,-Unpublished-,300,IBN:-P\r\n"
        ",7,Seven,Here,Sysop,-Unpublished-,300,IBN:seven.example.org:notaport\r\n"
        ",1,Again,Here,Sysop,-Unpublished-,300,INA:again.example.org,IBN\r\n"
        "Point,9,APoint,Here,Sysop,-Unpublished-,300,IBN:p.example.org\r\n"
        "Zone,3,Z3,Here,Sysop,-Unpublished-,300,IBN:z3.example.org\r\n";
    BinkdExport exported({{2, "fidonet"}});
    NodelistEntryReader reader(list);
    NodelistEntry entry;
    while (reader.next(entry)) exported.add(entry);
    EXPECT_EQ(exported.text(),
              "# binkd nodes from the nodelist, written by lnode export binkd\n"
              "node 2:2/0@fidonet zc.example.org -\n"
              "node 2:5020/1@fidonet one.example.org:24555 -\n"
              "node 2:5020/2@fidonet two.example.org,[2001:db8::2]:24556 -\n"
              "node 2:5020/1.9@fidonet p.example.org -\n"                // a point of the node before it
              "node 3:3/0 z3.example.org -\n");
    EXPECT_EQ(exported.written(), 5u);
    EXPECT_EQ(exported.skipped(),
              (std::vector<std::string>{
                  "2:5020/3: Down", "2:5020/4: Hold",
                  "2:5020/5: no host (the IBN flag names none, no INA or IP flag does, the system name is no host name)",
                  "2:5020/6: '-P' is not a host name, IPv4 address or bracketed IPv6 address",
                  "2:5020/7: port 'notaport' is not 1 to 65535",
                  "2:5020/1: listed again (written once, from its first entry)"}));
    EXPECT_EQ(exported.leftOut(),
              (std::vector<std::string>{"2:5020/2: '-x' is not a host name, IPv4 address or bracketed IPv6 address"}));
}

TEST(UserlistExport, NamesAsLastFirstInLinesOfOneLengthSortedAsStrcmp) {
    EXPECT_EQ(userlistName("Christian_Sacks"), "Sacks, Christian");
    EXPECT_EQ(userlistName("Anna_Christina_Nass"), "Nass, Anna Christina");
    EXPECT_EQ(userlistName("__Sysop__"), "Sysop");
    EXPECT_EQ(userlistName("_"), "");

    UserlistExport users;
    users.add("zed_Smith", {2, 5020, 1, 0});
    users.add("Ann_Smith", {1337, 65535, 65535, 65535});
    users.add("Ann_Smith", {1337, 65535, 65535, 65535});  // the same line once
    users.add("Bj\xf6rn_\xc5str\xf6m", {2, 201, 0, 0});  // bytes above 0x7F sort after ASCII
    users.add("", {2, 2, 2, 0});
    users.add(std::string(50, 'X') + "_Y", {2, 2, 3, 0});
    std::string text = users.text();
    EXPECT_EQ(text, "Smith, Ann" + std::string(32, ' ') + "1337:65535/65535.65535\n" +
                    "Smith, zed" + std::string(46, ' ') + "2:5020/1\n" +
                    "Y, " + std::string(36, 'X') + std::string(20, ' ') + "2:2/3\n" +  // cut to 39
                    "\xc5str\xf6m, Bj\xf6rn" + std::string(44, ' ') + "2:201/0\n");
    for (std::size_t at = 0; at < text.size(); at += kUserNameWidth + kUserAddressWidth + 1)
        EXPECT_EQ(text[at + kUserNameWidth + kUserAddressWidth], '\n');
}

}  // namespace
