// lrenew on a shared configuration with one fault on each of many lines, from every family of
// statements: every message in file order, the included file's own lines named as such, then
// the refusal and exit status 78, with the list untouched.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/updater_scene.h"

namespace {

using updater_scene::Scene;

// One line of the configuration and what it prints on standard output: "{P}" stands for the
// prefix naming the line, "{N}" for its number, "{R}" for the configuration's directory.
struct Line {
    // The configuration line as written to the file, with {R} still to be replaced by the scene's
    // root directory.
    std::string text;
    // What the line is expected to print on standard output. It is empty for lines that print
    // nothing there, including the preprocessor faults and the missing include, whose messages are
    // expected on standard error instead.
    std::string out;
};

// Order matters: each line's number comes from its position after the scene's preamble, and
// several lines depend on earlier ones. "publicgroup A" makes "PublicGroup B" a duplicate,
// "diffupdate" comes before any "nodelist", "link Hub" precedes the link statements, and
// "carbonto" lets the second "carboncopy SYSOP" pass so that "carbonmove" meets an area already
// defined.
const std::vector<Line> kLines = {
    {"# The preprocessor and unknown keywords", ""},
    {"if nonsense", ""},
    {"endif", ""},
    {"else", ""},
    {"frobnicate yes", "{P}unrecognized: frobnicate yes\n"},
    {"SetConsoleTitle Station", "{P}unrecognized: SetConsoleTitle Station\n"},
    {"# Global values of every kind", ""},
    {"sysop", "Line {N}: There is a parameter missing after sysop!\n{P}error 1 in: sysop\n"},
    {"inbound {R}/nowhere/", "{P}Path {R}/nowhere/ not found!\n{P}error 1 in: inbound {R}/nowhere/\n"},
    {"areafixhelp {R}/missing.hlp",
     "{P}File not found or no permission: {R}/missing.hlp!\n{P}error 2 in: areafixhelp {R}/missing.hlp\n"},
    {"carbonandquit maybe", "{P}error 2 in: carbonandquit maybe\n"},
    {"areafixmsgsize 12k",
     "{P}Error in number representation : 12k . k!\n{P}error 1 in: areafixmsgsize 12k\n"},
    {"filedescpos -3", "{P}Negative value of filedescpos is invalid!\n{P}error 1 in: filedescpos -3\n"},
    {"logperm 9", "{P}Error in number representation : 9 . 9!\n{P}error 1 in: logperm 9\n"},
    {"version", "{P}There is a version number missing after version!\n{P}error 1 in: version\n"},
    {"address", "{P}Parameter missing after address!\n{P}error 1 in: address\n"},
    {"address 2:5020/1042", ""},
    {"screenloglevels", "{P}Parameter missing after screenloglevels!\n{P}error 1 in: screenloglevels\n"},
    {"publicgroup A", ""},
    {"PublicGroup B", "{P}Duplicate parameter after PublicGroup!\n{P}error 1 in: PublicGroup B\n"},
    {"areafixreportsattr pvt bogus", "{P}Unknown flag bogus!\n{P}error 2 in: areafixreportsattr pvt bogus\n"},
    {"addtoseen", "{P}There is an address missing after addtoseen!\n{P}error 1 in: addtoseen\n"},
    {"seqoutrun 2weeks", "{P}Bad SeqOutrun value 2weeks\n{P}error 1 in: seqoutrun 2weeks\n"},
    {"bundlenamestyle fancy", "{P}Unknown bundle name style fancy!\n{P}error 2 in: bundlenamestyle fancy\n"},
    {"# Nodelists and archivers", ""},
    {"diffupdate /in/NODEDIFF",
     "{P}You must define a nodelist first before you use diffupdate!\n"
     "{P}error 1 in: diffupdate /in/NODEDIFF\n"},
    {"nodelist NODELIST", ""},
    {"nodelistformat fts", "{P}error 2 in: nodelistformat fts\n"},
    {"pack zip zip -9 $f", "{P}$a missing in pack statement pack!\n{P}error 2 in: pack zip zip -9 $f\n"},
    {"unpack unzip$a 0 504",
     "{P}matchCode must be byte-aligned in unpack statement unpack!\n{P}error 1 in: unpack unzip$a 0 504\n"},
    {"# Links", ""},
    {"linkdefaults open", "{P}error 2 in: linkdefaults open\n"},
    {"link Hub", ""},
    {"aka 2:5020/1", ""},
    {"ouraka 2:5020/9", "{P}Address 2:5020/9 is not our aka!\n{P}error 2 in: ouraka 2:5020/9\n"},
    {"level high", "{P}Error in number representation : high . high!\n{P}error 1 in: level high\n"},
    {"pause never", "{P}Wrong Pause parameter!\n{P}error 1 in: pause never\n"},
    {"echomailflavour slow", "{P}Unknown echomail flavour slow!\n{P}error 2 in: echomailflavour slow\n"},
    {"packer rar", "{P}Packer rar not found for packer statement!\n{P}error 2 in: packer rar\n"},
    {"# Areas", ""},
    {"echoarea FIDO.TEST {R} -b hudson",
     "{P}MsgBase type hudson not valid after -b in areaOptions!\n"
     "{P}error 1 in: echoarea FIDO.TEST {R} -b hudson\n"},
    {"echoarea FIDO.LATE {R} 2:9999/9",
     "{P}no links like \"2:9999/9\" in config!\n{P}error 1 in: echoarea FIDO.LATE {R} 2:9999/9\n"},
    {"localarea L", "{P}There is a pathname missing localarea!\n{P}error 2 in: localarea L\n"},
    {"filearea F {R} -p many",
     "{P}Number is wrong after -p in fileareaOptions!\n{P}error 1 in: filearea F {R} -p many\n"},
    {"bbsarea B", "{P}There is a pathname missing bbsarea B!\n{P}error 2 in: bbsarea B\n"},
    {"fileareadefaults 2:5020/9", "{P}Link is not found!\n{P}error 1 in: fileareadefaults 2:5020/9\n"},
    {"# Routing and carbon copies", ""},
    {"remap *,*,2:5020/2",
     "{P}At least one of the Parameters must not be *\n{P}error 1 in: remap *,*,2:5020/2\n"},
    {"route crash 2:9999/9 2:5020/*",
     "{P}Link 2:9999/9 not found in Route statement!\n{P}Link 2:5020/* not found in Route statement!\n"
     "{P}error 2 in: route crash 2:9999/9 2:5020/*\n"},
    {"routefile", "{P}Parameter missing after routefile!\n{P}error 1 in: routefile\n"},
    {"carboncopy SYSOP",
     "{P}No carbon codition specified before carboncopy\n{P}error 1 in: carboncopy SYSOP\n"},
    {"carbonto Sysop", ""},
    {"carbonrule XOR", "{P}There is OR|AND|NOT missing after carbonrule!\n{P}error 1 in: carbonrule XOR\n"},
    {"carbondelete now", "{P}There are extra parameters after carbondelete!\n{P}error 1 in: carbondelete now\n"},
    {"carboncopy SYSOP", ""},
    {"carbonmove OTHER", "{P}CarbonArea already defined before carbonmove\n{P}error 1 in: carbonmove OTHER\n"},
    {"include {R}/carbon.inc", ""},
    {"include {R}/missing.inc", ""},
    {"carbonsubj", "{P}There are parameters missing after carbonsubj!\n{P}error 1 in: carbonsubj\n"},
};

// Replaces every occurrence of `mark`, and resumes the search after the inserted text so that text
// is never scanned again. For example, replaced("{R}/a {R}/b", "{R}", "/t") gives "/t/a /t/b".
// Every call passes a non-empty mark.
std::string replaced(std::string text, const std::string& mark, const std::string& by) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

// Builds the configuration and its expected standard output side by side, one kLines entry at a
// time, then runs lrenew once and compares both streams exactly.
TEST(FaultyConfiguration, EveryFaultIsReportedInFileOrderThenTheFileIsRefused) {
    Scene s;
    s.putInstanceAndWeeks(7, 1);
    const std::string root = s.root.path();
    const std::string meshrc = s.root.file("meshrc");
    const std::string included = root + "/carbon.inc";
    testing_support::writeFile(included, "carbonfrom Postmaster\ncarbonextern\n");
    s.configure("");
    const int preamble = static_cast<int>(std::count(s.config.begin(), s.config.end(), '\n'));
    int number = preamble;
    std::string config, out;
    for (const Line& line : kLines) {
        // Incremented before use, so `number` is the 1-based line of the current entry in meshrc.
        ++number;
        config += replaced(line.text, "{R}", root) + "\n";
        std::string expected = replaced(line.out, "{R}", root);
        // {R} is replaced first because paths appear inside messages, then {N}, which only the
        // "sysop" message uses in its bare "Line N:" form.
        expected = replaced(expected, "{N}", std::to_string(number));
        // {P} becomes the quoted file name and line number that prefix most messages.
        out += replaced(expected, "{P}", "\"" + meshrc + "\", line " + std::to_string(number) + ": ");
        if (line.text == "include {R}/carbon.inc")
            out += "\"" + included + "\", line 2: There are parameters missing after carbonextern!\n\"" +
                   included + "\", line 2: error 1 in: carbonextern\n";
    }
    // Rewrites the configuration with the real body. The line numbers above hold only if the
    // preamble is the same as for the empty body.
    s.configure(config);
    // Gives the meshrc line number of the first kLines entry with this text, or "?" so a wrong
    // lookup shows in the failure message. It is only called with texts that occur once.
    auto numberOf = [&](const std::string& text) {
        for (std::size_t i = 0; i < kLines.size(); ++i)
            if (kLines[i].text == text) return std::to_string(preamble + 1 + int(i));
        return std::string("?");
    };

    auto r = s.run();

    // 78 is the status of a refused configuration, as opposed to the 4 and 8 of update outcomes.
    EXPECT_EQ(r.exitCode, 78);
    // Every fault appears before the single closing request, which shows the whole file is read
    // before it is refused.
    EXPECT_EQ(r.out, out + "Please correct above error(s) first!\n");
    // Standard error carries the preprocessor faults and the missing include, in file order.
    // "endif" prints nothing on either stream. The strings are matched exactly, including their
    // differing punctuation around "line".
    EXPECT_EQ(r.err, "Bad if expression in config " + meshrc + ", line " + numberOf("if nonsense") +
                         ": 'nonsense'\nMisplaces else in config " + meshrc + " line " +
                         numberOf("else") + " ignored!\nCan't open include file " + root +
                         "/missing.inc: No such file or directory! (included in config " + meshrc + " line " +
                         numberOf("include {R}/missing.inc") + ")\n");
    // The list set up by putInstanceAndWeeks stays the only file in the nodelist directory.
    EXPECT_EQ(s.nodelistFiles().size(), 1u) << "nothing updated";
}

// A configuration that fails while it is read is refused as a whole: what came before the failure
// is no configuration, even when it would run a good week. The system answers a read of
// /proc/self/mem at its start with an I/O error.
TEST(FaultyConfiguration, AFileThatCannotBeReadToItsEndIsRefused) {
    Scene s;
    auto issues = s.putInstanceAndWeeks(7, 1);
    // The week's nodediff is in place, so the statements before the include would update the list
    // on their own.
    Scene::put(s.inboundDir, "NODEDIFF." + Scene::ext(s.today), issues[1].diff);
    // The unreadable include comes last, so everything before it is a working configuration.
    s.configure("nodelist NODELIST\n" + s.diffUpdateLine() + "include /proc/self/mem\n");

    auto r = s.run();

    EXPECT_EQ(r.exitCode, 78);
    EXPECT_EQ(r.err, "Can't read include file /proc/self/mem: Input/output error!\n");
    EXPECT_EQ(r.out, "Please correct above error(s) first!\n");
    // The list of seven days ago is still the only one, so nothing from the readable part of the
    // configuration was acted on.
    EXPECT_EQ(s.nodelistFiles(), std::vector<std::string>{"NODELIST." + Scene::ext(s.today - 7)}) << "nothing updated";
}

}  // namespace
