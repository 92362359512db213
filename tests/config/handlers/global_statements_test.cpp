// The global statements: a realistic configuration with every one of them, a faulty one with
// every refusal, and the rules that stop the program at once.

#include <gtest/gtest.h>

#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

// Fixture for the global statement tests. SetUp builds, under dir(), every directory and file that
// the full configuration below points at, before any test calls load().
class GlobalStatements : public ConfigHarness {
protected:
    void SetUp() override {
        ConfigHarness::SetUp();
        // Path statements refuse a directory that does not exist: the faulty test gets "Path
        // @D/nope/ not found!". So each directory named by kFullConfig is created first. Files
        // such as stat.dat, refuse.txt, echotoss.log and lock are not created, and the full
        // configuration still loads with no output, so those statements do not need the file to
        // exist.
        for (const char* dir : {"in", "out", "prot", "list", "local", "tmpin", "log", "dupes", "nl",
                                "msg", "magic", "tmpout", "ticout", "tmp", "files", "pass", "busy",
                                "sema", "bad", "reqidx", "boxes", "annspool", "rules", "seq", "pub",
                                "pub2", "saved"})
            makeDir(dir);
        // These are the files that areafixhelp, filefixhelp, tossdperlfile, areafixqueuefile,
        // intab and outtab point at. Only their presence matters here, not their content.
        for (const char* file : {"areafix.hlp", "filefix.hlp", "tossd.pl", "queue", "in.tab", "out.tab"})
            makeFile(file, "x\n");
    }
};

// Keywords and word values are matched without regard to case: both "address" and "Address" are
// read, and "areasfilenamecase Lower" works. Every @D path ends up under dir(), as the d helper in
// the test shows. Directory paths gain a trailing slash whether or not one is written (public
// @D/pub and @D/pub2/ both end in "/"). File paths are kept as written. The second annareatag
// opens a second announce record.
const char* kFullConfig = R"(# A station with every global statement
Version 1.9
Name Test Station
Location Moscow, Russia
SysOp Jane Doe
address 2:5020/1042
Address 2:5020/1042.1
public @D/pub
public @D/pub2/
inbound @D/in
outbound @D/out/
protinbound @D/prot
listinbound @D/list
localinbound @D/local
tempinbound @D/tmpin
logfiledir @D/log
dupehistorydir @D/dupes
nodelistdir @D/nl
msgbasedir @D/msg
magic @D/magic
areafixhelp @D/areafix.hlp
filefixhelp @D/filefix.hlp
tempoutbound @D/tmpout
ticoutbound @D/ticout
tempdir @D/tmp
fileareabasedir @D/files
passfileareadir passthrough
busyfiledir @D/busy
semadir @D/sema
badfilesdir @D/bad
loglevels 1-5ABz
screenloglevels 9
tossdperlfile @D/tossd.pl
advstatisticsfile @D/stat.dat
newarearefusefile @D/refuse.txt
fileareacreateperms 755
echotosslog @D/echotoss.log
statlog @D/stat.log
importlog @D/import.log
lockfile @D/lock
logperm 644
logowner news
syslogfacility local0
intab @D/in.tab
outtab @D/out.tab
linkwithimportlog yes
kludgeareanetmail ignore
carbonandquit
carbonkeepsb on
carbonout yes
excludepassthroughcarbon 1
carbonexcludefwdfrom
areafixfrompkt
areafixkillrequests on
areafixqueryreports yes
areafixmsgsize 16
areafixreportsattr pvt loc cfm
areafixfromname Areafix Robot
filefixfromname Filefix Robot
forwardrequesttimeout 0
killedrequesttimeout 5
idlepassthrutimeout 2
areafixsplitstr --- split
areafixorigin "Robot origin"
robotsarea ROBOTS
areafixqueuefile @D/queue
publicgroup A,B
reportto REPORTS
execonfile FILES.* *.zip unzip -o $a
execonfile NEWS news.txt /bin/true
filefixkillrequests
filefixreportsattr crash imm
areafixnames AreaFix
filefixnames FileFix
logechotoscreen
separatebundles
ignorecapword
noprocessbundles
disabletid
disablepid
defarcmailsize 300
afterunpack after.sh
beforepack before.sh
processpkt pkt.sh $p
dupebasetype textdupes
areasmaxdupeage 20
createareascase upper
areasfilenamecase Lower
tossingext "pkt"
addtoseen 2:5020/1 5020/2
ignoreseen 5020/3
tearline My tearline
origin My Station, Moscow
bundlenamestyle addrdiff
keeptrsmail
keeptrsfiles
createfwdnonpass
autopassive
netmailflag NETMAIL
autoareacreateflag @D/area.flag
autofilecreateflag @D/file.flag
mindiskfreespace 100
advisorylock 30
packnetmailonscan off
uueechogroup U1
uueechogroup U2
sendmailcmd /usr/sbin/sendmail -t
fidouserlist fidouser.lst
createdirs
longdirnames
splitdirs
adddlc
filesingledescline
filecheckdest
origininannounce
convertlongnames lower
convertshortnames same
filedescpos 4
dlcdigits 2
maxticlinelength 79
fileldescstring |
savetic FILES.* @D/saved -l
savetic * @D/saved/
filedescname file_id.diz
filedescname descript.ion
filelist dir @D/files.lst hdr.tpl entry.tpl
filelist DirList @D/dirs.lst
reqidxdir @D/reqidx
fileboxesdir @D/boxes
announcespool @D/annspool
rulesdir @D/rules
seqdir @D/seq
readonly 2:5020/* LOCAL.*
readonly * !LOCAL.OPEN
writeonly 2:* RO.*
notvalidfilenamechars <>|
seqoutrun 1y
annareatag ANNOUNCE
annto All
annfrom Robot
annsubj New files
annorigin Announcer
annaddrto 2:5020/1
annaddrfrom 2:5020/1042.1
annmessflags loc
annfileorigin
annfilerfrom on
annareatag SECOND
)";

// Loads kFullConfig and checks each field it sets. Empty out and err show that a line the reader
// accepts writes nothing.
TEST_F(GlobalStatements, RealisticConfigurationLoadsEveryField) {
    ConfigRun run = load(kFullConfig);
    ASSERT_NE(run.config, nullptr) << run.out;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    const ConfigRecord& c = *run.config;
    // d builds the expected absolute path from a name, so it must include any trailing slash the
    // reader adds.
    auto d = [&](const std::string& name) { return dir() + "/" + name; };

    EXPECT_EQ(c.versionMajor, 1);
    EXPECT_EQ(c.versionMinor, 9);
    EXPECT_EQ(c.name, "Test Station");
    EXPECT_EQ(c.location, "Moscow, Russia");
    EXPECT_EQ(c.sysop, "Jane Doe");
    ASSERT_EQ(c.addresses.size(), 2u);
    EXPECT_EQ(c.addresses[1].node, 1042);
    EXPECT_EQ(c.addresses[1].point, 1);
    // The addresses carry no domain because none was written.
    EXPECT_FALSE(c.addresses[0].domain);
    // Both public lines come out with one trailing slash, so the slash is added only when it is
    // missing.
    EXPECT_EQ(bracketed(c.publicDirs), "[" + d("pub/") + "][" + d("pub2/") + "]");

    // Pairs each optional path field with its expected name under dir(). Directories end in "/"
    // and files do not, which shows which statements take directories.
    const std::pair<const std::optional<std::string>*, std::string> paths[] = {
        {&c.inbound, "in/"},         {&c.outbound, "out/"},       {&c.protInbound, "prot/"},
        {&c.listInbound, "list/"},   {&c.localInbound, "local/"}, {&c.tempInbound, "tmpin/"},
        {&c.logFileDir, "log/"},     {&c.dupeHistoryDir, "dupes/"}, {&c.nodelistDir, "nl/"},
        {&c.msgBaseDir, "msg/"},     {&c.magic, "magic/"},        {&c.tempOutbound, "tmpout/"},
        {&c.ticOutbound, "ticout/"}, {&c.tempDir, "tmp/"},        {&c.fileAreaBaseDir, "files/"},
        {&c.busyFileDir, "busy/"},   {&c.semaDir, "sema/"},       {&c.badFilesDir, "bad/"},
        {&c.reqIdxDir, "reqidx/"},   {&c.fileBoxesDir, "boxes/"}, {&c.announceSpool, "annspool/"},
        {&c.rulesDir, "rules/"},     {&c.seqDir, "seq/"},
        {&c.areafixHelp, "areafix.hlp"}, {&c.filefixHelp, "filefix.hlp"},
        {&c.tossdPerlFile, "tossd.pl"}, {&c.areafixQueueFile, "queue"},
        {&c.intab, "in.tab"},        {&c.outtab, "out.tab"},
    };
    // The field is dereferenced without a check, so a path that was not set makes the test fail
    // instead of comparing an empty optional.
    for (const auto& [field, name] : paths) EXPECT_EQ(*field, d(name));
    // passfileareadir keeps the plain word "passthrough" rather than resolving it under dir().
    EXPECT_EQ(c.passFileAreaDir, "passthrough");

    // The range 1-5 is expanded into its digits, and the letters after it are kept: "1-5ABz"
    // becomes "12345ABz".
    EXPECT_EQ(c.logLevels, "12345ABz");
    EXPECT_EQ(c.screenLogLevels, "9");
    EXPECT_EQ(c.advStatisticsFile, d("stat.dat"));
    EXPECT_EQ(c.newAreaRefuseFile, d("refuse.txt"));
    // Permission values are read as octal: "755" gives 0755 and "644" gives 0644, not decimal 755.
    EXPECT_EQ(c.fileAreaCreatePerms, 0755);
    EXPECT_EQ(c.echoTossLog, d("echotoss.log"));
    EXPECT_EQ(c.statLog, d("stat.log"));
    EXPECT_EQ(c.importLog, d("import.log"));
    EXPECT_EQ(c.lockFile, d("lock"));
    EXPECT_EQ(c.logPerm, 0644);
    EXPECT_EQ(c.syslogFacility, "local0");

    EXPECT_EQ(c.linkWithImportLog, 1);
    // The word "ignore" is stored as 1.
    EXPECT_EQ(c.kludgeAreaNetmail, 1);
    // Each of these statements, whether bare or followed by on, yes or 1, stores exactly 1.
    for (int flag : {c.carbonAndQuit, c.carbonKeepSb, c.carbonOut, c.excludePassthroughCarbon,
                     c.carbonExcludeFwdFrom, c.areafixFromPkt, c.areafixKillRequests,
                     c.areafixQueryReports, c.filefixKillRequests, c.logEchoToScreen,
                     c.separateBundles, c.ignoreCapWord, c.noProcessBundles, c.disableTid,
                     c.disablePid, c.keepTrsMail, c.keepTrsFiles, c.createFwdNonPass,
                     c.autoPassive, c.createDirs, c.longDirNames, c.splitDirs, c.addDlc,
                     c.fileSingleDescLine, c.fileCheckDest, c.originInAnnounce})
        EXPECT_EQ(flag, 1);
    // "off" gives 0 for packnetmailonscan, whose start value is 1, as the empty configuration test
    // shows.
    EXPECT_EQ(c.packNetmailOnScan, 0);

    EXPECT_EQ(c.areafixMsgSize, 16);
    // "pvt loc cfm" splits two ways: pvt and loc become bits 0x100 and 0x1, so the attribute is
    // 0x101, and cfm goes into the flag string in upper case. In the same way "crash imm" gives
    // 0x2 and "IMM".
    EXPECT_EQ(c.areafixReportsAttr, 0x101);
    EXPECT_EQ(c.areafixReportsFlags, "CFM");
    EXPECT_EQ(c.filefixReportsAttr, 0x2);
    EXPECT_EQ(c.filefixReportsFlags, "IMM");
    EXPECT_EQ(c.areafixFromName, "Areafix Robot");
    EXPECT_EQ(c.filefixFromName, "Filefix Robot");
    EXPECT_EQ(c.forwardRequestTimeout, 0);  // the default of 7 is applied after the read
    EXPECT_EQ(c.killedRequestTimeout, 5);
    EXPECT_EQ(c.idlePassthruTimeout, 2);
    EXPECT_EQ(c.areafixSplitStr, "--- split");
    EXPECT_EQ(c.areafixOrigin, "Robot origin");
    EXPECT_EQ(c.robotsArea, "ROBOTS");
    // The comma-separated "A,B" becomes two group entries.
    EXPECT_EQ(bracketed(c.publicGroups), "[A][B]");
    EXPECT_EQ(c.reportTo, "REPORTS");
    // Each execonfile line adds one entry: area mask, file mask, then the rest of the line as the
    // command.
    ASSERT_EQ(c.execOnFile.size(), 2u);
    EXPECT_EQ(c.execOnFile[0].fileArea, "FILES.*");
    EXPECT_EQ(c.execOnFile[0].fileName, "*.zip");
    EXPECT_EQ(c.execOnFile[0].command, "unzip -o $a");
    EXPECT_EQ(c.execOnFile[1].command, "/bin/true");
    EXPECT_EQ(c.areafixNames, "AreaFix");
    EXPECT_EQ(c.filefixNames, "FileFix");

    EXPECT_EQ(c.defArcmailSize, 300);
    EXPECT_EQ(c.afterUnpack, "after.sh");
    EXPECT_EQ(c.beforePack, "before.sh");
    EXPECT_EQ(c.processPkt, "pkt.sh $p");
    // "textdupes" is stored as 2. The empty configuration shows a start value of 1.
    EXPECT_EQ(c.dupeBaseType, 2);
    EXPECT_EQ(c.areasMaxDupeAge, 20);
    // "upper" maps to 1 and "Lower" to 0.
    EXPECT_EQ(c.createAreasCase, 1);
    EXPECT_EQ(c.areasFileNameCase, 0);
    // The double quotes around pkt are removed, as they are for areafixorigin above.
    EXPECT_EQ(c.tossingExt, "pkt");
    ASSERT_EQ(c.addToSeen.size(), 2u);
    // "5020/2" was written without a zone, yet it is kept as its own entry with net 5020 and node
    // 2.
    EXPECT_EQ(c.addToSeen[1].net, 5020);
    EXPECT_EQ(c.addToSeen[1].node, 2);
    ASSERT_EQ(c.ignoreSeen.size(), 1u);
    EXPECT_EQ(c.ignoreSeen[0].node, 3);
    EXPECT_EQ(c.tearline, "My tearline");
    EXPECT_EQ(c.origin, "My Station, Moscow");
    // "addrdiff" is stored as 2.
    EXPECT_EQ(c.bundleNameStyle, 2);
    EXPECT_EQ(c.netmailFlag, "NETMAIL");
    EXPECT_EQ(c.autoAreaCreateFlag, d("area.flag"));
    EXPECT_EQ(c.autoFileCreateFlag, d("file.flag"));
    EXPECT_EQ(c.minDiskFreeSpace, 100);
    EXPECT_EQ(c.advisoryLock, 30);
    EXPECT_EQ(bracketed(c.uueEchoGroups), "[U1][U2]");
    EXPECT_EQ(c.sendMailCmd, "/usr/sbin/sendmail -t");
    EXPECT_EQ(c.fidoUserList, "fidouser.lst");

    // "lower" gives 0 and "same" gives 2. The empty configuration test shows 2 is also the start
    // value for both.
    EXPECT_EQ(c.convertLongNames, 0);
    EXPECT_EQ(c.convertShortNames, 2);
    EXPECT_EQ(c.fileDescPos, 4u);
    EXPECT_EQ(c.dlcDigits, 2);
    EXPECT_EQ(c.maxTicLineLength, 79);
    EXPECT_EQ(c.fileLDescString, "|");
    ASSERT_EQ(c.saveTic.size(), 2u);
    EXPECT_EQ(c.saveTic[0].fileAreaNameMask, "FILES.*");
    EXPECT_EQ(c.saveTic[0].pathName, d("saved/"));
    // The trailing -l option gives fileAction 2, and a savetic with no option gives 0. Both
    // entries resolve the same directory, with or without a written slash.
    EXPECT_EQ(c.saveTic[0].fileAction, 2);
    EXPECT_EQ(c.saveTic[1].fileAction, 0);
    EXPECT_EQ(c.saveTic[1].pathName, d("saved/"));
    EXPECT_EQ(bracketed(c.fileDescNames), "[file_id.diz][descript.ion]");
    ASSERT_EQ(c.fileLists.size(), 2u);
    // "dir" maps to type 0 and "DirList" to type 2. The RepeatedAndSpecialStatements test shows
    // "global" gives 1. The first word after the type is a path resolved under dir(), and the
    // template names after it stay as written.
    EXPECT_EQ(c.fileLists[0].type, 0);
    EXPECT_EQ(bracketed(c.fileLists[0].words), "[" + d("files.lst") + "][hdr.tpl][entry.tpl]");
    EXPECT_EQ(c.fileLists[1].type, 2);
    ASSERT_EQ(c.readOnly.size(), 2u);
    // The area mask keeps its leading "!".
    EXPECT_EQ(c.readOnly[1].linkMask, "*");
    EXPECT_EQ(c.readOnly[1].areaMask, "!LOCAL.OPEN");
    ASSERT_EQ(c.writeOnly.size(), 1u);
    EXPECT_EQ(c.writeOnly[0].linkMask, "2:*");
    EXPECT_EQ(c.writeOnly[0].areaMask, "RO.*");
    EXPECT_EQ(c.notValidFileNameChars, "<>|");
    // "1y" is turned into seconds: 365 × 86400 = 31536000.
    EXPECT_EQ(c.seqOutrun, 31536000);

    // The ann* statements fill the most recent announce record. The second record, opened by
    // "annareatag SECOND", gets none of the first one's values.
    ASSERT_EQ(c.announces.size(), 2u);
    const AnnounceDef& a = c.announces[0];
    EXPECT_EQ(a.areaTag, "ANNOUNCE");
    EXPECT_EQ(a.annTo, "All");
    EXPECT_EQ(a.annFrom, "Robot");
    EXPECT_EQ(a.annSubj, "New files");
    EXPECT_EQ(a.annOrigin, "Announcer");
    EXPECT_EQ(a.annAddrTo.node, 1);
    EXPECT_EQ(a.annAddrFrom.point, 1);
    EXPECT_EQ(a.annMessFlags, "loc");
    EXPECT_EQ(a.annFileOrigin, 1);
    EXPECT_EQ(a.annFileRFrom, 1);
    EXPECT_EQ(c.announces[1].areaTag, "SECOND");
    EXPECT_FALSE(c.announces[1].annTo);
}

// With only a comment line, these are the start values the reader gives before any statement.
// logPerm -1 and an empty nodelistDir mark values that are not set.
TEST_F(GlobalStatements, InitialValuesWithoutStatements) {
    ConfigRun run = load("# nothing\n");
    ASSERT_NE(run.config, nullptr);
    const ConfigRecord& c = *run.config;
    EXPECT_EQ(c.logPerm, -1);
    EXPECT_EQ(c.tossingExt, "tos");
    EXPECT_EQ(c.convertLongNames, 2);
    EXPECT_EQ(c.convertShortNames, 2);
    EXPECT_EQ(c.dupeBaseType, 1);
    EXPECT_EQ(c.packNetmailOnScan, 1);
    EXPECT_EQ(c.areafixReportsAttr, 0x181);
    EXPECT_EQ(c.filefixReportsAttr, 0x181);
    EXPECT_EQ(c.areafixReportsFlags, "NPD");
    EXPECT_EQ(c.filefixReportsFlags, "NPD");
    EXPECT_FALSE(c.nodelistDir);
    EXPECT_TRUE(c.addresses.empty());
}

// Covers statements read in special ways. A second sysop replaces the first without complaint,
// unlike sendmailcmd in the faulty test. A bare tossingext clears the "tos" start value instead of
// keeping it. A bare logowner is accepted. syslogfacility keeps the rest of the line with its
// case. execonfile keeps the spaces inside the command but not the trailing ones.
TEST_F(GlobalStatements, RepeatedAndSpecialStatements) {
    ConfigRun run = load(
        "sysop First\nsysop Second\ntossingext\nlogowner\nsyslogfacility LOCAL7 x\n"
        "execonfile A B   run   this  \nfilelist global @D/all.lst\n");
    ASSERT_NE(run.config, nullptr) << run.out;
    EXPECT_EQ(run.config->sysop, "Second");
    EXPECT_FALSE(run.config->tossingExt);
    EXPECT_EQ(run.config->syslogFacility, "LOCAL7 x");
    EXPECT_EQ(run.config->execOnFile[0].command, "run   this");
    EXPECT_EQ(run.config->fileLists[0].type, 1);
}

// Every faulty line is reported, and reading goes on to the end before the whole configuration is
// refused. Each report is a message and then "error N in:" with the line. The first nodelistdir
// and sendmailcmd lines pass, and only the repeats fail. "savetic * @D/saved -x" gives error 2
// with no message. The line-3 execonfile has only two words, so its command is missing.
TEST_F(GlobalStatements, FaultyLinesAreAllReportedThenRefused) {
    expectRefused("nodelistdir @D/nl\nnodelistdir @D/nl\nexeconfile A B\nfilelist weekly x\n"
                  "savetic *\nsavetic * @D/saved -x\nreadonly 2:*\nsendmailcmd a\nsendmailcmd b\n",
                  "@2Duplicate path!\n@2error 1 in: nodelistdir @D/nl\n"
                  "@3Parameter missing after execonfile!\n@3error 1 in: execonfile A B\n"
                  "@4Unknown filelist type weekly!\n@4error 2 in: filelist weekly x\n"
                  "@5There is a path missing after savetic!\n@5error 1 in: savetic *\n"
                  "@6error 2 in: savetic * @D/saved -x\n"
                  "@7Parameter missing after readonly!\n@7error 1 in: readonly 2:*\n"
                  "@9Duplicate parameter after sendmailcmd!\n@9error 1 in: sendmailcmd b\n");
    expectRefused("annareatag\nfilelist\nwriteonly\nannareatag A\nannaddrto\nuueechogroup\n"
                  "filedescname\nsavetic * @D/nope\n",
                  "Line 1: There is a parameter missing after annareatag!\n@1error 1 in: annareatag\n"
                  "@2Parameter missing after filelist!\n@2error 1 in: filelist\n"
                  "@3Parameter missing after writeonly!\n@3error 1 in: writeonly\n"
                  "@5Parameter missing after annaddrto!\n@5error 1 in: annaddrto\n"
                  "Line 6: There is a parameter missing after uueechogroup!\n"
                  "@6error 1 in: uueechogroup\n"
                  "Line 7: There is a parameter missing after filedescname!\n"
                  "@7error 1 in: filedescname\n"
                  "@8Path @D/nope/ not found!\n@8error 1 in: savetic * @D/nope\n");
}

TEST_F(GlobalStatements, FatalRulesStopAtOnceWithStatus78) {
    struct Case {
        const char* config;
        const char* out;
    } cases[] = {
        {"sysop\npassword secret\nsysop x\n",
         "Line 1: There is a parameter missing after sysop!\n@1error 1 in: sysop\n"
         "@2You must define a link first before you use password!\n"},
        {"EchoMailFlavour\n", "@1You must define a link first before you use EchoMailFlavour!\n"},
        {"packer zip\n", "@1You must define a link first before you use packer!\n"},
        {"AnnTo All\n", "@1You must define a AnnAreaTag first before you use AnnTo!\n"},
        {"annfileorigin\n", "@1You must define a AnnAreaTag first before you use annfileorigin!\n"},
        {"annareatag A\nanninclude G\n",
         "@2You must define a link first before you use anninclude!\n"},
        {"annexclude G\n", "@1You must define a link first before you use annexclude!\n"},
    };
    // Every case loads on its own, and its config text is printed on failure to show which one
    // broke.
    for (const Case& test : cases) {
        ConfigRun run = load(test.config);
        EXPECT_EQ(run.out, expand(test.out)) << test.config;
        EXPECT_EQ(run.exitStatus, 78) << test.config;
    }
}

}  // namespace
