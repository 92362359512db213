// lkit as it is installed: into a prefix, as a Debian package that lintian accepts, its systemd
// units, and its manual pages, which must render cleanly and name only statements and options
// that exist.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>
#include <sstream>

#include "config/dispatch/keyword_table.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

namespace {

using testing_support::readFile;
using testing_support::runProgram;
using testing_support::TempDir;
using testing_support::toolAvailable;

// The CMake build tree. The install, cpack and manual-page tests all read from it.
const std::string kBuild = LKIT_BUILD_DIR;

// `text` with every `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a `to` that contains `from` is not replaced
    // again. For example, "/var/log/fido" becoming "/tmp/x/log" is done once.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// True for a word that can be a statement: a lower-case letter, then lower-case letters or digits.
bool statementLike(const std::string& word) {
    // Needs at least two characters. So "nodelist" and "loglevels" pass, while "x", "Zone" and
    // "set-up" do not.
    if (word.size() < 2 || word[0] < 'a' || word[0] > 'z') return false;
    for (char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// Installs into a scratch prefix, checks the laid-out files, and then runs that prefix's lrenew on
// a demo tree. The run's log must show that the prefix's own lpatch did the patching.
TEST(Install, InstalledLrenewUpdatesTheDemoThroughTheInstalledLpatch) {
    TempDir prefix, demo;
    auto installed = runProgram({"cmake", "--install", kBuild, "--prefix", prefix.path()});
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    for (const char* file : {"bin/lrenew", "bin/lpatch", "bin/ldiff", "bin/lcheck", "bin/meshconfig", "bin/lnode",
                             "share/man/man1/lrenew.1.gz", "share/man/man1/lpatch.1.gz", "share/man/man1/ldiff.1.gz",
                             "share/man/man1/lcheck.1.gz", "share/man/man1/meshconfig.1.gz", "share/man/man1/lnode.1.gz",
                             "share/man/man5/meshrc.5.gz", "share/doc/lkit/copyright", "share/doc/lkit/changelog.gz",
                             "share/doc/lkit/examples/typical.meshrc", "share/doc/lkit/examples/crontab",
                             "lib/systemd/system/lrenew.timer", "etc/logrotate.d/lkit"})
        EXPECT_TRUE(testing_support::exists(prefix.file(file))) << file;
    // The crontab line and the service run the lrenew of this prefix.
    EXPECT_NE(readFile(prefix.file("share/doc/lkit/examples/crontab")).value_or("").find("fido  " + prefix.file("bin/lrenew") + "\n"),
              std::string::npos);
    // The service's ExecStart names the prefix's lrenew. The leading "\n" makes this match a whole
    // line, not a commented or longer key.
    EXPECT_NE(readFile(prefix.file("lib/systemd/system/lrenew.service"))
                  .value_or("")
                  .find("\nExecStart=" + prefix.file("bin/lrenew") + "\n"),
              std::string::npos);
    auto laid = runProgram({testing_support::sourceDir() + "/examples/make_demo.sh", kBuild, demo.path()});
    ASSERT_EQ(laid.exitCode, 0) << laid.err;

    // The working directory is the demo tree and MESHRC points at its configuration. PATH is the
    // test's toolPath(), not the caller's.
    auto r = runProgram({prefix.file("bin/lrenew")}, demo.path(), {{"MESHRC", demo.file("meshrc")}, {"PATH", testing_support::toolPath()}});

    std::string log = readFile(demo.file("log/lkit.log")).value_or("");
    EXPECT_EQ(r.exitCode, 0) << log;
    // The " -n " after the full path shows that lrenew called the lpatch installed beside it.
    EXPECT_NE(log.find("Executing diff processor (" + prefix.file("bin/lpatch") + " -n "), std::string::npos) << log;
    EXPECT_NE(log.find("NODELIST: current, "), std::string::npos) << log;
}

// The example configuration is a good one (its directories moved into a scratch tree).
TEST(Install, TypicalExampleConfigurationIsGood) {
    TempDir root;
    std::string text = readFile(testing_support::sourceDir() + "/examples/typical.meshrc").value();
    // Both spool and log paths of the example are moved into the scratch root before the file is
    // written.
    text = replaced(replaced(text, "/var/log/fido", root.file("log")), "/var/spool/fido", root.file("spool"));
    // mkdir is not recursive, so "spool" must come before "spool/nodelist" and "spool/inbound".
    for (const char* dir : {"log", "spool", "spool/nodelist", "spool/inbound"}) ::mkdir(root.file(dir).c_str(), 0755);
    testing_support::writeFile(root.file("meshrc"), text);

    // Runs the build tree's lrenew, which only checks the configuration and reports what it would
    // do.
    auto r = runProgram({LRENEW_PATH, "--check"}, root.path(), {{"MESHRC", root.file("meshrc")}});

    // Good, and with empty directories a run would find nothing to create the lists from: 4.
    EXPECT_EQ(r.exitCode, 4) << r.out << r.err;
    EXPECT_NE(r.out.find("Configuration file " + root.file("meshrc") + " is good."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("NODELIST: no list"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("POINTS: no list"), std::string::npos) << r.out;
}

// The packaged logrotate snippet rotates lkit.log by renaming it; the next run starts a new log
// and the renamed one is compressed a rotation later.
TEST(Install, LogrotateRotatesTheLogAndTheNextRunStartsANewOne) {
    if (!toolAvailable("logrotate")) LKIT_SKIP_UNLESS_REQUIRED("tools", "logrotate not available");
    TempDir dir;
    ::mkdir(dir.file("log").c_str(), 0755);
    std::string snippet = readFile(testing_support::sourceDir() + "/packaging/logrotate/lkit").value();
    // The snippet's log directory is repointed into the scratch tree. The trailing slash is kept
    // on both sides so the file pattern after it still matches.
    testing_support::writeFile(dir.file("logrotate.conf"), replaced(snippet, "/var/log/fido/", dir.file("log/")));
    // A minimal configuration: a log directory, a nodelist directory and one list. That is enough
    // for a run to write lkit.log.
    testing_support::writeFile(dir.file("meshrc"), "logfiledir " + dir.file("log") + "\nnodelistdir " + dir.path() +
                                                       "\nnodelist NODELIST\n");
    auto lrenew = [&] { return runProgram({LRENEW_PATH}, dir.path(), {{"MESHRC", dir.file("meshrc")}}); };
    auto rotate = [&] {
        // --force rotates whatever the schedule says. A private --state file keeps the machine's
        // logrotate state untouched.
        return runProgram({"logrotate", "--force", "--state", dir.file("state"), dir.file("logrotate.conf")});
    };
    lrenew();
    std::string first = readFile(dir.file("log/lkit.log")).value_or("");
    ASSERT_NE(first, "");

    // The first rotation only renames: lkit.log.1 must hold exactly the bytes of the first run's
    // log.
    auto rotated = rotate();

    ASSERT_EQ(rotated.exitCode, 0) << rotated.out << rotated.err;
    EXPECT_FALSE(testing_support::exists(dir.file("log/lkit.log")));
    EXPECT_EQ(readFile(dir.file("log/lkit.log.1")), first);
    lrenew();
    std::optional<std::string> second = readFile(dir.file("log/lkit.log"));
    EXPECT_NE(second.value_or("").find("nodelist updater"), std::string::npos);
    // The second rotation shifts the first log to lkit.log.2.gz, now compressed, and the second
    // run's log becomes lkit.log.1.
    ASSERT_EQ(rotate().exitCode, 0);
    EXPECT_TRUE(testing_support::exists(dir.file("log/lkit.log.2.gz")));
    EXPECT_EQ(readFile(dir.file("log/lkit.log.1")), second);
}

// systemd accepts the installed units (the service names the prefix's lrenew, which exists).
TEST(Install, SystemdUnitsVerify) {
    if (!toolAvailable("systemd-analyze"))
        LKIT_SKIP_UNLESS_REQUIRED("tools", "systemd-analyze (systemd) not available");
    TempDir prefix;
    auto installed = runProgram({"cmake", "--install", kBuild, "--prefix", prefix.path()});
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    // --man=no stops verify from checking the manual pages that the units list as documentation.
    auto verified = runProgram({"systemd-analyze", "verify", "--man=no", prefix.file("lib/systemd/system/lrenew.service"),
                                prefix.file("lib/systemd/system/lrenew.timer")});
    EXPECT_EQ(verified.exitCode, 0) << verified.out << verified.err;
    // Exit code 0 is not enough: any printed warning also fails the test.
    EXPECT_EQ(verified.out + verified.err, "");
}

TEST(Install, DebianPackageInstallsAndRuns) {
    if (!toolAvailable("cpack") || !toolAvailable("dpkg") || !toolAvailable("dpkg-shlibdeps"))
        LKIT_SKIP_UNLESS_REQUIRED("tools", "cpack, dpkg or dpkg-shlibdeps (dpkg-dev) not available");
    TempDir out, root;
    // cpack writes the package into the scratch directory `out`, from the build tree's CPack
    // configuration.
    auto packed = runProgram({"cpack", "--config", kBuild + "/CPackConfig.cmake", "-G", "DEB", "-B", out.path()});
    ASSERT_EQ(packed.exitCode, 0) << packed.out << packed.err;
    std::string deb;
    // Takes a file ending in ".deb"; if several match, the last listed wins. The size check keeps
    // substr in range.
    for (const std::string& name : testing_support::listDir(out.path()))
        if (name.size() > 4 && name.substr(name.size() - 4) == ".deb") deb = out.file(name);
    ASSERT_FALSE(deb.empty());
    // unzip is a recommendation, and libc6 a real dependency, of the built package.
    EXPECT_NE(runProgram({"dpkg-deb", "-f", deb, "Recommends"}).out.find("unzip"), std::string::npos);
    EXPECT_NE(runProgram({"dpkg-deb", "-f", deb, "Depends"}).out.find("libc6"), std::string::npos);
    if (toolAvailable("lintian")) {
        // Debian's checker, default profile: no error and no warning. (Run as root it says on
        // standard error that it would rather not be.)
        auto linted = runProgram({"lintian", "--fail-on", "error,warning", deb});
        EXPECT_EQ(linted.exitCode, 0) << linted.out << linted.err;
        EXPECT_EQ(linted.out, "");
    } else {
        // A missing lintian is a failure, not a skip, unlike the tools checked above.
        ADD_FAILURE() << "lintian is not installed (scripts/install-deps.sh installs it)";
    }

    // A scratch root of its own: its own package database, nothing of the machine touched.
    for (const char* dir : {"var", "var/lib", "var/lib/dpkg", "var/lib/dpkg/info", "var/lib/dpkg/updates"})
        ::mkdir(root.file(dir).c_str(), 0755);
    // An empty status file gives dpkg a fresh database that knows no installed packages.
    testing_support::writeFile(root.file("var/lib/dpkg/status"), "");
    // --force-depends is needed because the empty database satisfies no dependency.
    // --force-not-root allows an unprivileged run. --force-script-chrootless runs maintainer
    // scripts without chrooting into the root.
    auto installed = runProgram({"dpkg", "--root=" + root.path(), "--force-depends", "--force-not-root",
                                 "--force-script-chrootless", "-i", deb});
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    for (const char* program : {"lrenew", "lpatch", "ldiff", "lcheck", "meshconfig", "lnode"}) {
        auto r = runProgram({root.file(std::string("usr/bin/") + program), "--version"});
        EXPECT_EQ(r.exitCode, 0) << program << r.err;
        // rfind at position 0 is a prefix test: the output must begin with "<program>/lnx "
        // followed by the build's version.
        EXPECT_EQ(r.out.rfind(std::string(program) + "/lnx " LKIT_VERSION, 0), 0u) << r.out;
    }
    for (const char* file : {"usr/share/man/man5/meshrc.5.gz", "usr/share/man/man1/meshconfig.1.gz",
                             "usr/share/man/man1/lnode.1.gz",
                             "usr/share/doc/lkit/copyright",
                             "usr/lib/systemd/system/lrenew.service", "usr/lib/systemd/system/lrenew.timer",
                             "etc/logrotate.d/lkit"})
        EXPECT_TRUE(testing_support::exists(root.file(file))) << file;
    // Unlike the prefix install, the packaged service points at /usr/bin/lrenew.
    EXPECT_NE(readFile(root.file("usr/lib/systemd/system/lrenew.service")).value_or("").find("\nExecStart=/usr/bin/lrenew\n"),
              std::string::npos);
}

// The words a manual page sets in bold: .B lines, the bold arguments of .BR .RB .BI .IB, and
// \fB...\f inline.
std::vector<std::string> boldWords(const std::string& page) {
    std::vector<std::string> words;
    std::istringstream lines(page);
    std::string line;
    // Splits macro arguments on unquoted spaces and drops the quotes. `any` keeps a bare "" as an
    // empty argument. For example, `"a b" c` gives ["a b", "c"].
    auto arguments = [](const std::string& text) {
        std::vector<std::string> args;
        std::string current;
        bool quoted = false, any = false;
        for (char c : text) {
            if (c == '"') {
                quoted = !quoted;
                any = true;
            } else if (c == ' ' && !quoted) {
                if (any) args.push_back(current);
                current.clear();
                any = false;
            } else {
                current += c;
                any = true;
            }
        }
        if (any) args.push_back(current);
        return args;
    };
    while (std::getline(lines, line)) {
        // Each \fB runs to the next font escape (\fR, \fI, \fP and so on), or to the end of the
        // line if none follows.
        for (std::size_t at = line.find("\\fB"); at != std::string::npos; at = line.find("\\fB", at + 3)) {
            std::size_t end = line.find("\\f", at + 3);
            words.push_back(line.substr(at + 3, end == std::string::npos ? std::string::npos : end - at - 3));
        }
        // A line without a space is all macro and has no arguments.
        std::string macro = line.substr(0, line.find(' '));
        std::vector<std::string> args = arguments(line.size() > macro.size() ? line.substr(macro.size() + 1) : "");
        // -1 takes every argument (.B), 0 the even ones (.BR, .BI), and 1 the odd ones (.RB, .IB).
        // -2 skips all other lines. For example, `.BR lpatch (1)` gives "lpatch".
        int first = macro == ".B" ? -1 : macro == ".BR" || macro == ".BI" ? 0 : macro == ".RB" || macro == ".IB" ? 1 : -2;
        if (first == -2) continue;
        for (std::size_t i = 0; i < args.size(); ++i)
            if (first == -1 || int(i % 2) == first) words.push_back(args[i]);
    }
    return words;
}

// Every page must render without warnings and carry the build's version. Its bold options must
// appear in the program's --help, and its bold statement-like words must be known keywords.
TEST(Install, ManualPagesRenderCleanlyAndNameWhatExists) {
    if (!toolAvailable("man")) LKIT_SKIP_UNLESS_REQUIRED("tools", "man (man-db) not available");
    // Bold lower-case words are statements, except these names of programs, pages, directives and
    // meshconfig's and lnode's commands.
    const std::set<std::string> notStatements = {"lrenew", "lpatch", "ldiff", "lcheck", "meshconfig", "meshrc",
                                                 "include", "set", "if", "elseif", "elif", "else", "endif",
                                                 "ifdef", "ifndef", "commentchar", "not", "check", "show", "get",
                                                 "describe", "json", "area", "lnode", "search", "export", "binkd",
                                                 "userlist", "changes", "lists"};
    std::set<std::string> statementsNamed;
    for (const char* name : {"lrenew.1", "lpatch.1", "ldiff.1", "lcheck.1", "meshconfig.1", "lnode.1", "meshrc.5"}) {
        SCOPED_TRACE(name);
        // Pages are read from the build tree, where the version has been filled in.
        std::string path = kBuild + "/man/" + name;  // made from man/*.in with the version
        // A fixed MANWIDTH makes the rendering, and so its warnings, independent of the terminal.
        auto rendered = runProgram({"man", "--warnings", "-l", path}, "", {{"MANWIDTH", "80"}});
        EXPECT_EQ(rendered.exitCode, 0);
        EXPECT_EQ(rendered.err, "");
        EXPECT_NE(readFile(path).value_or("").find(" \"lkit " LKIT_VERSION "\" "), std::string::npos);
        std::string program = std::string(name).substr(0, std::string(name).find('.'));
        // Section 1 pages take --help from the program beside LRENEW_PATH. meshrc.5 gets empty
        // help, so any bold "--" word on it fails.
        std::string help = name[std::string(name).size() - 1] == '1' ? runProgram({std::string(LRENEW_PATH).substr(0, std::string(LRENEW_PATH).rfind('/') + 1) + program, "--help"}).out : "";
        for (std::string word : boldWords(readFile(path).value())) {
            // "\-" is roff's minus, so "\-\-check" becomes "--check". Surrounding spaces left by
            // the splitting are trimmed.
            word = replaced(word, "\\-", "-");
            word.erase(0, word.find_first_not_of(' '));
            word.erase(word.find_last_not_of(' ') + 1);
            // A substring search: the option only has to appear somewhere in the help text.
            if (word.rfind("--", 0) == 0) {
                EXPECT_NE(help.find(word), std::string::npos) << "option " << word << " is not in " << program << " --help";
            } else if (statementLike(word) && !notStatements.count(word)) {
                statementsNamed.insert(word);
                EXPECT_NE(findKeyword(word), nullptr) << "statement " << word << " is not a keyword";
            }
        }
    }
    // Statements that the tests rely on must be named in bold on at least one of the pages above.
    for (const char* used : {"nodelistdir", "nodelist", "diffupdate", "fullupdate", "unpack", "logfiledir", "loglevels"})
        EXPECT_TRUE(statementsNamed.count(used)) << used << " is not described";
}

}  // namespace
