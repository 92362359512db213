/*
 * Builds a station's full shared configuration around an updater scene: a top-level statement text
 * and three included files, with every "@I" turned into the scene's inbound directory. configure()
 * creates under the scene root the directories and small files the statements name. It then passes
 * the expanded top-level text to Scene::configure, which puts the log, levels, temporary and
 * nodelist lines in front and writes meshrc, and writes each included file beside it. The
 * "[STATION_ROOT]" references stay as they are, so these paths point into the layout only when the
 * variable named by kRootVariable holds the scene's root. keywordsOf lets a test collect the
 * leading word of every line across the returned texts.
 */
#pragma once
// A station's whole configuration file, the one a mail suite shares: every statement that has a
// handler at least once, with conditions, includes, variables (set in the file and taken from
// the environment) and a changed comment character. The updater reads only its nodelist; the
// rest must load without a word all the same.

#include <sys/stat.h>

#include <cctype>
#include <string>
#include <vector>

#include "tests/support/updater_scene.h"

namespace whole_configuration {

/// The environment variable the configuration takes its directory from.
inline const char* const kRootVariable = "STATION_ROOT";

/// The included files, in the order of their `include` lines, each with its text.
struct IncludedFile {
    // Written as root + "/" + name, which must match the "include [STATION_ROOT]/..." line that
    // pulls it in and any autoareacreatefile or autofilecreatefile path that names it.
    const char* name;
    // Raw text; configure runs it through expanded() before writing it, so the written file and
    // the returned text are the same.
    const char* text;
};

// configure writes and returns these in this order, right after the top-level text, so the index
// of a text in its result is its index here plus one.
inline const IncludedFile kIncludedFiles[] = {
    {"links.inc", R"(# The links, with their defaults.
linkdefaults
password default-pass
level 100
export on
import on
echomailflavour hold
packer zip
linkmsgbasedir [STATION_ROOT]/msg
linkdefaults end
link Uplink Hub
aka 2:5020/1
ouraka 2:5020/1042.1
packaka 2:5020/2
password twelve-chars
pktpwd packet-password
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
packer arj
fileechoflavour crash
linkgrp Group A
accessgrp A,B C
autoareacreatefile [STATION_ROOT]/areas.inc
autofilecreatefile [STATION_ROOT]/files.inc
autoareacreatedefaults -b squish -g A
autofilecreatedefaults -g F
forwardrequestfile [STATION_ROOT]/fwd.lst
denyfwdfile [STATION_ROOT]/deny.lst
forwardfilerequestfile [STATION_ROOT]/ffwd.lst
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
mandatory
manual
optgrp X Y
delnotreceivedtic
advancedareafix
linkbundlenamestyle amiga
linkmsgbasedir [STATION_ROOT]/msg/hub
linkfilebasedir passthrough
forwardrequestmask fido.* ru.*
denyfwdmask local.*
areafixecholimit 100
filefixecholimit 200
autoareacreatesubdirs
autofilecreatesubdirs
filebox [STATION_ROOT]/box
fileboxalways
tickerpacktobox
arcnetmail
norules
reducedseenby
availlist uniqueone
link Second Hub
aka 2:5020/2
export off
link Downlink
aka 2:463/5
linkdefaults destroy
link Point
aka 2:5020/1042.7
)"},
    {"areas.inc", R"(# Areas created by the area robot.
echoarea FIDO.NEW [STATION_ROOT]/msg/fido.new -b jam 2:5020/1 2:463/5 -r
)"},
    {"files.inc", R"(# File areas created by the file robot.
filearea NEW.FILES [STATION_ROOT]/files/new 2:5020/1 -def
)"},
};

/// The top-level statements, after the ones the scene writes (log, levels, temporary and
/// nodelist directories); "@I" stands for the inbound directory.
inline const char* const kStatements = R"(# A station's shared configuration: every program of the suite reads this one file.
set station=Test Station
set ownnode = 1042
version 1.9
Name [station]
location Moscow, Russia
SysOp Jane Doe
address 2:5020/[ownnode]
Address 2:5020/[ownnode].1
if [OS]==UNIX
address 2:5020/1042.2
elseif [OS]==MSDOS
frobnicate never read
else
frobnicate never read
endif
ifdef NO_SUCH_VARIABLE
frobnicate never read
elif [station]==Test Station
set region=Moscow
endif
ifndef region
frobnicate never read
endif
public [STATION_ROOT]/pub
inbound [STATION_ROOT]/in
outbound [STATION_ROOT]/out/
protinbound [STATION_ROOT]/prot
listinbound [STATION_ROOT]/list
localinbound [STATION_ROOT]/local
tempinbound [STATION_ROOT]/tmpin
dupehistorydir [STATION_ROOT]/dupes
msgbasedir [STATION_ROOT]/msg
magic [STATION_ROOT]/magic
areafixhelp [STATION_ROOT]/areafix.hlp
filefixhelp [STATION_ROOT]/filefix.hlp
tempoutbound [STATION_ROOT]/tmpout
ticoutbound [STATION_ROOT]/ticout
fileareabasedir [STATION_ROOT]/files
passfileareadir passthrough
busyfiledir [STATION_ROOT]/busy
semadir [STATION_ROOT]/sema
badfilesdir [STATION_ROOT]/bad
screenloglevels 9A-C
tossdperlfile [STATION_ROOT]/tossd.pl
advstatisticsfile [STATION_ROOT]/stat.dat
newarearefusefile [STATION_ROOT]/refuse.txt
fileareacreateperms 755
echotosslog [STATION_ROOT]/echotoss.log
statlog [STATION_ROOT]/stat.log
importlog [STATION_ROOT]/import.log
lockfile [STATION_ROOT]/lock
logperm 640
logowner news
syslogfacility local0
intab [STATION_ROOT]/in.tab
outtab [STATION_ROOT]/out.tab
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
areafixqueuefile [STATION_ROOT]/queue
publicgroup A,B
reportto REPORTS
execonfile FILES.* *.zip unzip -o $a
filefixkillrequests
filefixreportsattr crash imm
areafixnames AreaFix
filefixnames FileFix
logechotoscreen off
separatebundles
ignorecapword
noprocessbundles
disabletid
disablepid
defarcmailsize 300
afterunpack after.sh
beforepack before.sh
processpkt pkt.sh $p
dupebasetype commondupebase
areasmaxdupeage 20
createareascase upper
areasfilenamecase Lower
tossingext "pkt"
addtoseen 2:5020/1 5020/2
ignoreseen 5020/3
tearline My tearline
commentchar ;
origin [station] # [region] ; the comment character is now ';'
commentchar #
bundlenamestyle addrdiff
keeptrsmail
keeptrsfiles
createfwdnonpass
autopassive
netmailflag NETMAIL
autoareacreateflag [STATION_ROOT]/area.flag
autofilecreateflag [STATION_ROOT]/file.flag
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
savetic FILES.* [STATION_ROOT]/saved -l
filedescname file_id.diz
filelist dir [STATION_ROOT]/files.lst hdr.tpl entry.tpl
reqidxdir [STATION_ROOT]/reqidx
fileboxesdir [STATION_ROOT]/boxes
announcespool [STATION_ROOT]/annspool
rulesdir [STATION_ROOT]/rules
seqdir [STATION_ROOT]/seq
readonly 2:5020/* FIDO.*
readonly * !FIDO.OPEN
writeonly 2:463/* *
notvalidfilenamechars <>|
seqoutrun 2w
pack zip zip -9 $a $f
pack arj arj a $a $f
unpack "unzip -o -qq $a -d $p" 0 504b0304
unpack "arj e -y $a $p" 0 60ea
include [STATION_ROOT]/links.inc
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
anninclude A,B
annexclude C
netmailarea NetMail [STATION_ROOT]/msg/netmail -b squish
netarea Net2 [STATION_ROOT]/msg/net2
badarea BadMail [STATION_ROOT]/msg/bad
dupearea Dupes [STATION_ROOT]/msg/dupes
localarea Local.Sysop [STATION_ROOT]/msg/sysop -d "Copies for the sysop"
echoareadefaults -b squish -dupecheck move -g A 2:5020/2 -r
echoarea FIDO.TEST [STATION_ROOT]/msg/fido.test -p 30 -$m 500 -a 2:5020/1042.1 2:5020/1 2:463/5 -w
echoarea FIDO.OPEN passthrough 2:5020/1 2:463/5
echoareadefaults off
echoarea FIDO.URGENT [STATION_ROOT]/msg/urgent -lr 0 -lw 0 -d Urgent -sbadd(5020/1,463/2) 2:5020/*
include [STATION_ROOT]/areas.inc
fileareadefaults -g A -p 5 2:5020/2
filearea FILES [STATION_ROOT]/files/main -d "The main files" 2:5020/1 -r
filearea PASS.FILES passthrough 2:463/5
fileareadefaults off
include [STATION_ROOT]/files.inc
bbsarea BBS [STATION_ROOT]/bbs -d "Doors and games"
remap Jane Doe,2:5020/1042.9,2:5020/1042.1
remap *,2:5020/1042.8,2:5020/1042
route crash 2:5020/1 2:5020/* 2:463/*
routemail hold 2:5020/2 2:5030/1 direct
routefile hub 1:*
carbonto Jane Doe
carbonfrom "Postmaster"
carboncopy Local.Sysop
carbonsubj Urgent
carbonrule OR
carbonkludge PRIORITY
carbonreason Marked urgent
carbonmove *FIDO.URGENT
carbongroups A,B
carbonrule NOT
carbonfromarea FIDO.TEST
carbondelete
carbontext unsubscribe
carbonextern /usr/bin/handler -q
carbonaddr 2:5020/1042.7
netmailextern /usr/bin/forward
carbonto Postmaster
carboncopy netmail
nodelist NODELIST
diffupdate @INODEDIFF
fullupdate @INODELIST
defaultzone 2
nodelistformat fts5000
)";

/// Every keyword at the start of a line of `text`, in lower case.
inline std::vector<std::string> keywordsOf(const std::string& text) {
    // One entry per non-blank line, comment lines included: "# The links..." yields "#", and "
    // Address 2:5020/1" yields "address", so duplicates and case variants of a statement all
    // appear.
    std::vector<std::string> keywords;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // A line that is empty or only spaces and tabs gives npos and adds nothing.
        std::size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos) {
            // When the keyword runs to the end of the line, find_first_of gives npos; npos - first
            // is then huge and substr stops at the line's end, so "carbondelete" is taken whole.
            std::string word = line.substr(first, line.find_first_of(" \t", first) - first);
            // The cast to unsigned char keeps tolower defined for bytes above 127.
            for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            keywords.push_back(word);
        }
        // After a final '\n', start becomes text.size() and the loop ends, so a trailing newline
        // adds no empty line.
        start = end + 1;
    }
    return keywords;
}

// `text` with "@I" replaced by the scene's inbound directory.
inline std::string expanded(std::string text, const updater_scene::Scene& s) {
    // inboundDir ends in '/', so "@INODEDIFF" becomes "<inbound>/NODEDIFF", the same form
    // Scene::diffUpdateLine writes.
    for (std::size_t at = text.find("@I"); at != std::string::npos; at = text.find("@I", at))
        text.replace(at, 2, s.inboundDir);
    // The text is taken by value, so the caller's text, such as kStatements, is left as it was.
    return text;
}

/// Lays out the station's directories and files under the scene's root, writes the included
/// files and the configuration, and returns the texts of all of them (the top-level file first).
inline std::vector<std::string> configure(updater_scene::Scene& s) {
    // TempDir paths have no trailing slash, hence the "/" added before each name below.
    const std::string root = s.root.path();
    // mkdir is not recursive and its result is ignored, so "msg" must come before "msg/hub"; a
    // directory that already exists is simply left as it is.
    for (const char* dir : {"pub", "in", "out", "prot", "list", "local", "tmpin", "dupes", "msg",
                            "msg/hub", "magic", "tmpout", "ticout", "files", "busy", "sema", "bad",
                            "saved", "reqidx", "boxes", "annspool", "rules", "seq", "box", "bbs"})
        ::mkdir((root + "/" + dir).c_str(), 0755);
    // Each file the statements name as a help text, script, table or list is given one line,
    // "x\n", so it is present and not empty.
    for (const char* file : {"areafix.hlp", "filefix.hlp", "tossd.pl", "queue", "in.tab", "out.tab",
                             "fwd.lst", "deny.lst", "ffwd.lst"})
        testing_support::writeFile(root + "/" + file, "x\n");
    // Filled with the top-level text first, then one entry per element of kIncludedFiles.
    std::vector<std::string> texts;
    // Must come before reading s.config, because Scene::configure is what sets it; the pushed text
    // therefore holds the scene's four leading lines as well as kStatements.
    s.configure(expanded(kStatements, s));
    texts.push_back(s.config);
    // The included files are written after meshrc, but nothing reads either one until a run, so
    // the order does not matter to lrenew.
    for (const IncludedFile& file : kIncludedFiles) {
        texts.push_back(expanded(file.text, s));
        // texts.back() is the expanded text just pushed, so the file on disk is byte for byte the
        // entry returned.
        testing_support::writeFile(root + "/" + file.name, texts.back());
    }
    // Top-level text first, then links.inc, areas.inc and files.inc, each as written.
    return texts;
}

}  // namespace whole_configuration
