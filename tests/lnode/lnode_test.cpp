// lnode as an operator runs it: the configured lists found as the updater finds them (a
// day-numbered list, a pointlist's plain copy, a list whose zone is unknown), lookups by address
// and pattern, search and flag filters, JSON read by jq, a batch on standard input, the exports
// written only when they change, the changes against the newest kept list, and the exit codes.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "tests/support/nodelist_fixture.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

namespace {

using namespace testing_support;

// Eight entries in zone 2: a Zone line, net 5020 with a Hub and three nodes behind it, and net
// 5030. Entry 2 is Pvt with bare INA and IBN, so it names no host; entry 3 is Down; Host 5030
// carries CM only. The tests below rest on these: for example, the binkd export skips 2 and 3, and
// nothing in net 5030's host passes --flag IBN.
const char* const kNodes =
    "Zone,2,Europe,Somewhere,Ward_Z,-Unpublished-,300,CM,INA:zc.example.org,IBN\r\n"
    "Host,5020,Net_5020,Moscow,Host_Sysop,-Unpublished-,300,CM,IBN:nc.example.org:24555\r\n"
    "Hub,100,The_Hub,Moscow,Hub_Sysop,-Unpublished-,300,CM,INA:hub.example.org,IBN,ITN:2323\r\n"
    ",1,Station_One,Moscow,Jane_Doe,7-495-1234567,33600,CM,XA,INA:one.example.org,IBN,ITN\r\n"
    "Pvt,2,Private,Tver,John_Roe,-Unpublished-,300,CM,INA,IBN\r\n"
    "Down,3,Gone,Tver,Old_Timer,-Unpublished-,300,CM,INA:gone.example.org,IBN\r\n"
    "Host,5030,Net_5030,Kazan,Other_Host,-Unpublished-,300,CM\r\n"
    ",1,Kazan_One,Kazan,Jane_Roe,-Unpublished-,300,CM,IBN:k1.example.org\r\n";

class Lnode : public ::testing::Test {
protected:
    void SetUp() override {
        ::mkdir(dir.file("nl").c_str(), 0755);
        // An older day's list holds only the first 200 bytes: the Zone line (76 bytes) and the
        // Host line (84 bytes), then 40 bytes cut from the middle of the Hub line. Lookups must
        // still take NODELIST.233, the higher day number, as the first test's "list" line shows.
        writeFile(dir.file("nl/NODELIST.226"), nodelist_fixture::listFor(226, std::string(kNodes).substr(0, 200)));
        writeFile(dir.file("nl/NODELIST.233"), nodelist_fixture::listFor(233, kNodes));
        // A pointlist as a plain full update leaves it: no day number, Boss form and point form.
        writeFile(dir.file("nl/POINTS"),
                  ";A points\r\nBoss,2:5020/1\r\n,1,Point_One,Moscow,Pete_Point,-Unpublished-,300,IBN:p1.example.org\r\n"
                  "Hold,2,Point_Two,Moscow,Paul_Point,-Unpublished-,300\r\nHost,5030,N,Kazan,S,-,300\r\n,1,K\r\n"
                  "Point,7,Point_Seven,Kazan,Sam_Seven,-Unpublished-,300\r\n");
        // A net's own list: no Zone line, no defaultzone.
        writeFile(dir.file("nl/NETLIST.233"), nodelist_fixture::listFor(233, "Host,777,Net_777,Here,Net_Sysop,-,300,CM\r\n"));
        // Each nodelist line starts a list, and the option lines after it belong to that list.
        // NODELIST and POINTS get defaultzone 2, and POINTS is read as points24. NETLIST gets no
        // zone, which produces the warning the tests expect on stderr. The address's domain,
        // fidonet, is the one the binkd export writes.
        writeFile(dir.file("meshrc"), "address 2:5020/9@fidonet\nnodelistdir " + dir.file("nl") +
                                          "\nfidouserlist fidouser.lst\nnodelist NODELIST\ndefaultzone 2\n"
                                          "nodelist POINTS\nnodelistformat points24\ndefaultzone 2\nnodelist NETLIST\n");
    }
    // Runs the built lnode in the test's directory, with MESHRC pointing at the configuration
    // written in SetUp.
    RunResult runLnode(std::vector<std::string> args) {
        args.insert(args.begin(), LNODE_PATH);
        return runProgram(args, dir.path(), {{"MESHRC", dir.file("meshrc")}});
    }
    /// The addresses of the entries in a query's output, in order.
    static std::vector<std::string> addressesIn(const std::string& out) {
        // An entry's first line starts with its address, and its detail lines are indented. So
        // only lines that are not empty and do not start with a blank are taken, each cut at its
        // first space.
        std::vector<std::string> found;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line[0] != ' ') found.push_back(line.substr(0, line.find(' ')));
        return found;
    }

    // Every test gets a fresh directory, so configuration files rewritten by one test never reach
    // another.
    TempDir dir;
};

TEST_F(Lnode, ANodeInItsShortFormAndWhatItsFlagsOffer) {
    RunResult r = runLnode({"2:5020/1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "2:5020/1  Station One\n"
              "  kind      node\n"
              "  location  Moscow\n"
              "  sysop     Jane Doe\n"
              "  phone     7-495-1234567\n"
              "  speed     33600\n"
              "  flags     CM,XA,INA:one.example.org,IBN,ITN\n"
              "  internet  binkp one.example.org:24554 (host from INA, default port)\n"
              "            telnet one.example.org:23 (host from INA, default port)\n"
              "  hub       2:5020/100\n"
              "  host      2:5020/0\n"
              "  list      " + dir.file("nl/NODELIST.233") + " (2021-08-21)\n\n");
    // Said once: the net list's zone is not configured.
    EXPECT_EQ(r.err, "lnode: NETLIST: the list's zone is unknown (no defaultzone): its entries before a Zone line are in zone 0\n");
}

TEST_F(Lnode, PatternsPointsFiltersAndWhatMatchedNothing) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> addresses;
        int exit;
    } cases[] = {
        {{"2:5020/*"}, {"2:5020/0", "2:5020/100", "2:5020/1", "2:5020/2", "2:5020/3"}, 0},
        {{"*:*/1"}, {"2:5020/1", "2:5030/1", "2:5030/1"}, 0},          // the node list's and the pointlist's
        {{"2:5020/1.*"}, {"2:5020/1", "2:5020/1.1", "2:5020/1.2"}, 0},
        {{"2:5030/1.7", "2:5020/1.2"}, {"2:5020/1.2", "2:5030/1.7"}, 0},  // in list order
        {{"search", "JANE"}, {"2:5020/1", "2:5030/1"}, 0},
        {{"search", "net 50"}, {"2:5020/0", "2:5030/0"}, 0},            // '_' read as a blank
        {{"--flag", "ITN"}, {"2:5020/100", "2:5020/1"}, 0},
        {{"--flag", "IBN", "search", "tver"}, {"2:5020/2", "2:5020/3"}, 0},
        {{"--flag", "IBN", "2:5030/*"}, {"2:5030/1"}, 0},
        {{"2:5020/1", "2:5020/99"}, {"2:5020/1"}, 1},
        {{"search", "nobody"}, {}, 1},
        {{"--flag", "IBN", "2:5030/0"}, {}, 1},                          // there, but filtered out
    };
    // In each case, the exit code is 1 as soon as any address or search finds nothing. The entries
    // that were found are still printed.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        RunResult r = runLnode(c.args);
        EXPECT_EQ(r.exitCode, c.exit) << r.err;
        EXPECT_EQ(addressesIn(r.out), c.addresses);
    }
    // The missing address is named on stderr while the found one goes to stdout.
    RunResult missing = runLnode({"2:5020/1", "2:5020/99"});
    EXPECT_NE(missing.err.find("lnode: 2:5020/99: no entry\n"), std::string::npos) << missing.err;
    // Point 2 is Hold in the pointlist, so its kind carries both words. POINTS has no day number,
    // so its list line says "no date".
    RunResult point = runLnode({"2:5020/1.2"});
    EXPECT_NE(point.out.find("  kind      point, hold\n"), std::string::npos) << point.out;
    EXPECT_NE(point.out.find("  boss      2:5020/1\n"), std::string::npos) << point.out;
    EXPECT_NE(point.out.find("  list      " + dir.file("nl/POINTS") + " (no date)\n"), std::string::npos);
}

// Exit codes: 64 means bad usage, 66 means no list could be read, and 78 means the configuration
// is unusable.
TEST_F(Lnode, UsageErrorsAndListsThatCannotBeRead) {
    struct Case {
        std::vector<std::string> args;
        int exit;
        std::string err;
    } cases[] = {
        {{}, 64, "lnode: no address given (or 'search TEXT', --flag FLAG)\n"},
        {{"2:5020"}, 64, "lnode: '2:5020' is not an address (zone:net/node[.point], parts may be '*')\n"},
        {{"--frob", "2:5020/1"}, 64, "lnode: unknown option '--frob'\n"},
        {{"export", "fidogate"}, 64, "lnode: unknown export 'fidogate' (binkd, userlist)\n"},
        {{"changes", "a"}, 64, "lnode: 'changes' takes two lists or none\n"},
        {{"--json", "export", "binkd"}, 64, "lnode: --json and --flag are options of a query\n"},
        {{"--zone", "2", "2:5020/1"}, 64, "lnode: --format and --zone apply to the lists of -f and of changes OLD NEW\n"},
        {{"-f", "nl/NONE.001", "2:5020/1"}, 66, "lnode: nl/NONE.001: No such file or directory\nlnode: no list could be read\n"},
        {{"-c", "nowhere", "2:5020/1"}, 66, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        RunResult r = runLnode(c.args);
        EXPECT_EQ(r.exitCode, c.exit);
        // Only usage errors (64) end with the hint line. An empty expected text leaves stderr
        // unchecked, as for "-c nowhere".
        std::string expected = c.exit == 64 ? c.err + "Try 'lnode --help'.\n" : c.err;
        if (!expected.empty()) {
            EXPECT_EQ(r.err, expected);
        }
    }
    // Rewrites the configuration so that its only list has no file in the directory.
    writeFile(dir.file("meshrc"), "nodelistdir " + dir.file("nl") + "\nnodelist MISSING\n");
    RunResult none = runLnode({"2:5020/1"});
    EXPECT_EQ(none.exitCode, 66);
    EXPECT_EQ(none.err, "lnode: MISSING: no list in " + dir.file("nl") + "/\n");
    // A nodelist line with no name is a configuration error, not a missing list.
    writeFile(dir.file("meshrc"), "nodelist\n");
    EXPECT_EQ(runLnode({"2:5020/1"}).exitCode, 78);
}

TEST_F(Lnode, JsonLinesReadByJq) {
    // Runs only where jq is installed, unless the tools requirement is set.
    if (!toolAvailable("jq")) LKIT_SKIP_UNLESS_REQUIRED("tools", "jq not available");
    RunResult r = runLnode({"--json", "2:5020/*", "2:5020/1.1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    writeFile(dir.file("entries.json"), r.out);
    // jq joins each JSON line's fields with tabs. Missing host, boss, hub and host-net values
    // print as "-".
    RunResult q = runProgram({"jq", "-r",
                              "[.version, .address, .kind, .sysop, (.flags | join(\"+\")), "
                              "([.services[] | \"\\(.protocol)=\\(.host // \"-\"):\\(.port)/\\(.hostFrom)\"] | join(\" \")), "
                              ".boss // \"-\", .hub // \"-\", .host // \"-\", .point] | @tsv",
                              dir.file("entries.json")});
    ASSERT_EQ(q.exitCode, 0) << q.err;
    // 2:5020/2's service shows "binkp=-:24554/". Its host is null, and its hostFrom prints as
    // nothing rather than jq's "null", so hostFrom is an empty string when no host was found. The
    // point's line has boss 2:5020/1 but no hub or host.
    EXPECT_EQ(q.out,
              "1\t2:5020/0\thost\tHost Sysop\tCM+IBN:nc.example.org:24555\tbinkp=nc.example.org:24555/flag\t-\t-\t-\t0\n"
              "1\t2:5020/100\thub\tHub Sysop\tCM+INA:hub.example.org+IBN+ITN:2323\t"
              "binkp=hub.example.org:24554/INA telnet=hub.example.org:2323/INA\t-\t-\t2:5020/0\t0\n"
              "1\t2:5020/1\tnode\tJane Doe\tCM+XA+INA:one.example.org+IBN+ITN\t"
              "binkp=one.example.org:24554/INA telnet=one.example.org:23/INA\t-\t2:5020/100\t2:5020/0\t0\n"
              "1\t2:5020/2\tpvt\tJohn Roe\tCM+INA+IBN\tbinkp=-:24554/\t-\t2:5020/100\t2:5020/0\t0\n"
              "1\t2:5020/3\tdown\tOld Timer\tCM+INA:gone.example.org+IBN\tbinkp=gone.example.org:24554/INA\t-\t2:5020/100\t2:5020/0\t0\n"
              "1\t2:5020/1.1\tpoint\tPete Point\tIBN:p1.example.org\tbinkp=p1.example.org:24554/flag\t2:5020/1\t-\t-\t1\n");
}

TEST_F(Lnode, ABatchOfAddressesOnStandardInput) {
    writeFile(dir.file("batch"), "2:5030/1\n\n# a comment\n  2:5020/100  \r\n2:9999/1\n");
    // The shell feeds the batch file to standard input and passes LNODE_PATH as $0. The "-"
    // argument reads addresses from stdin, in addition to the one on the command line.
    RunResult r = runProgram({"/bin/sh", "-c", "exec \"$0\" - 2:5020/1 <batch", LNODE_PATH}, dir.path(),
                             {{"MESHRC", dir.file("meshrc")}});
    // Blank lines, "#" comments, spaces and CR are dropped from the batch. Only 2:9999/1 finds
    // nothing, so the exit code is 1.
    EXPECT_EQ(r.exitCode, 1);
    // Addresses from both sources form one query, printed in list order. The final 2:5030/1 is the
    // pointlist's node.
    EXPECT_EQ(addressesIn(r.out), (std::vector<std::string>{"2:5020/100", "2:5020/1", "2:5030/1", "2:5030/1"}));
    EXPECT_NE(r.err.find("lnode: 2:9999/1: no entry\n"), std::string::npos) << r.err;
}

TEST_F(Lnode, ExportsAreWrittenOnlyWhenTheyChange) {
    RunResult r = runLnode({"export", "binkd", "-o", "nodes.inc"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The default port 24554 is left out of each line, and 24555 is kept. The Zone line gives
    // 2:2/0, and the pointlist's point follows the node list's entries.
    EXPECT_EQ(readFile(dir.file("nodes.inc")).value_or(""),
              "# binkd nodes from the nodelist, written by lnode export binkd\n"
              "node 2:2/0@fidonet zc.example.org -\n"
              "node 2:5020/0@fidonet nc.example.org:24555 -\n"
              "node 2:5020/100@fidonet hub.example.org -\n"
              "node 2:5020/1@fidonet one.example.org -\n"
              "node 2:5030/1@fidonet k1.example.org -\n"
              "node 2:5020/1.1@fidonet p1.example.org -\n");
    // Six nodes written plus the two skipped, 2 and 3, cover the eight IBN flags across the lists.
    EXPECT_EQ(r.err,
              "lnode: NETLIST: the list's zone is unknown (no defaultzone): its entries before a Zone line are in zone 0\n"
              "lnode: export binkd: skipped 2:5020/2: no host (the IBN flag names none, no INA or IP flag does, "
              "the system name is no host name)\n"
              "lnode: export binkd: skipped 2:5020/3: Down\n"
              "lnode: export binkd: 6 nodes written, 2 skipped\n"
              "lnode: export binkd: nodes.inc written\n");
    struct stat before {}, after {};
    ::stat(dir.file("nodes.inc").c_str(), &before);
    RunResult again = runLnode({"export", "binkd", "-o", "nodes.inc"});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_NE(again.err.find("lnode: export binkd: nodes.inc unchanged\n"), std::string::npos);
    ::stat(dir.file("nodes.inc").c_str(), &after);
    // The same inode and the same modification time show that the file was neither replaced nor
    // rewritten.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);

    // The user list goes to the configured fidouserlist, in the nodelist directory.
    RunResult users = runLnode({"export", "userlist"});
    ASSERT_EQ(users.exitCode, 0) << users.err;
    std::string list = readFile(dir.file("nl/fidouser.lst")).value_or("");
    // Each record is 65 bytes: "Surname, First" padded to 56 columns, then the address and a
    // newline. For example, "Doe, Jane" is 9 characters plus 47 spaces, and "2:5020/1\n" is 9
    // more. The records come sorted by that name.
    EXPECT_EQ(list.substr(0, 130), "Doe, Jane" + std::string(47, ' ') + "2:5020/1\n" +
                                       "Host, Other" + std::string(45, ' ') + "2:5030/0\n");
    // 13 records: the eight entries of NODELIST, four of POINTS (",1,K" names no sysop), and
    // NETLIST's host.
    EXPECT_EQ(list.size(), 13 * 65u);  // every sysop but the one of an entry without a name
    // An export that cannot be written: 73.
    RunResult refused = runLnode({"export", "binkd", "-o", "no/such/dir/nodes.inc"});
    // 73 means an export file could not be created.
    EXPECT_EQ(refused.exitCode, 73);
    EXPECT_NE(refused.err.find("lnode: export binkd: cannot create no/such/dir/nodes.inc: No such file or directory\n"),
              std::string::npos) << refused.err;
}

TEST_F(Lnode, ChangesAgainstTheNewestKeptList) {
    // No lrenew.old directory exists yet, so there is no kept list to compare against, and the
    // exit code is 66.
    RunResult none = runLnode({"changes"});
    EXPECT_EQ(none.exitCode, 66);
    EXPECT_NE(none.err.find("lnode: NODELIST: no kept list in " + dir.file("nl") + "/lrenew.old/"), std::string::npos);

    // Kept as lrenew keeps them: the list of each day, a same-date re-issue, a plain list's
    // predecessor. The newest by header date, then by the time it was kept.
    ::mkdir(dir.file("nl/lrenew.old").c_str(), 0755);
    // The Zone, Host 5020 and Hub lines only. The reissue adds Station_One without ITN.
    std::string older = std::string(kNodes).substr(0, std::string(kNodes).find(",1,Station"));
    std::string reissue = older + ",1,Station_One,Moscow,Jane_Doe,7-495-1234567,33600,CM,XA,INA:one.example.org,IBN\r\n";
    writeFile(dir.file("nl/lrenew.old/NODELIST.219"), nodelist_fixture::listFor(219, kNodes));
    // Day 226 is kept twice. This copy is written first, so it gets the earlier status-change
    // time.
    writeFile(dir.file("nl/lrenew.old/NODELIST.226.2"), nodelist_fixture::listFor(226, reissue));
    ::usleep(20000);  // kept later: a later status-change time
    // Written later than NODELIST.226.2 with the same header day, so this one is chosen as the
    // newest, as the output's first line shows.
    writeFile(dir.file("nl/lrenew.old/NODELIST.226"), nodelist_fixture::listFor(226, older));
    // A kept file without a header is passed over, not taken as the newest.
    writeFile(dir.file("nl/lrenew.old/NODELIST.1"), "no header\r\n");
    writeFile(dir.file("nl/lrenew.old/POINTS.1"), ";A points\r\nBoss,2:5020/1\r\n,1,Point_One,Moscow,Pete_Point,-Unpublished-,300\r\n");
    RunResult r = runLnode({"changes"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // Against the older list, all five entries after the Hub are added. In POINTS, point 1 only
    // gained its flag, so it counts as changed, not as added.
    EXPECT_EQ(r.out,
              dir.file("nl/lrenew.old/NODELIST.226") + " (2021-08-14) -> " + dir.file("nl/NODELIST.233") +
                  " (2021-08-21): 5 added, 0 removed, 0 changed\n"
                  "+ 2:5020/1  Station One, Moscow, Jane Doe\n"
                  "+ 2:5020/2  Private, Tver, John Roe\n"
                  "+ 2:5020/3  Gone, Tver, Old Timer\n"
                  "+ 2:5030/0  Net 5030, Kazan, Other Host\n"
                  "+ 2:5030/1  Kazan One, Kazan, Jane Roe\n" +
                  dir.file("nl/lrenew.old/POINTS.1") + " (no date) -> " + dir.file("nl/POINTS") +
                  " (no date): 4 added, 0 removed, 1 changed\n"
                  "~ 2:5020/1.1  Point One, Moscow, Pete Point\n"
                  "    flags:  -> IBN:p1.example.org\n"
                  "+ 2:5020/1.2  Point Two, Moscow, Paul Point\n"
                  "+ 2:5030/0  N, Kazan, S\n"
                  "+ 2:5030/1  K, , \n"
                  "+ 2:5030/1.7  Point Seven, Kazan, Sam Seven\n");
    // NETLIST has nothing kept. That is reported on stderr but does not change the exit code.
    EXPECT_NE(r.err.find("lnode: NETLIST: no kept list in "), std::string::npos) << r.err;

    // Two lists named, field by field.
    RunResult named = runLnode({"changes", "nl/lrenew.old/NODELIST.226.2", "nl/NODELIST.233", "--zone", "2"});
    EXPECT_EQ(named.exitCode, 0) << named.err;
    // Against the reissue, Station_One already exists and only gains ITN, so four entries are
    // added and one is changed.
    EXPECT_NE(named.out.find(": 4 added, 0 removed, 1 changed\n"), std::string::npos) << named.out;
    EXPECT_NE(named.out.find("~ 2:5020/1  Station One, Moscow, Jane Doe\n"
                             "    flags: CM,XA,INA:one.example.org,IBN -> CM,XA,INA:one.example.org,IBN,ITN\n"),
              std::string::npos) << named.out;
}

}  // namespace
