#include "helpers/command_template.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

using testing_support::TempDir;

namespace {

// Runs `command` through /bin/sh (or the shell `shell` reading it from a script file) and
// returns what it wrote to standard output.
std::string shellOutput(const std::string& command, const char* shell = nullptr) {
    std::FILE* pipe = nullptr;
    TempDir dir;
    if (shell) {
        testing_support::writeFile(dir.file("script"), command);
        pipe = popen((std::string(shell) + " " + dir.file("script")).c_str(), "r");
    } else {
        pipe = popen(command.c_str(), "r");
    }
    if (!pipe) return "<popen failed>";
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    pclose(pipe);
    return out;
}

}  // namespace

TEST(FillShellCommandTemplate, EveryValueArrivesAsItsOwnText) {
    TempDir dir;
    std::string marker = dir.file("ran");
    // Values built to break out of any quoting: each would run `touch marker` if interpreted.
    std::vector<std::string> values = {
        "plain",
        "with blanks  and\ttab",
        "it's; touch " + marker,
        "\"; touch " + marker + "; \"",
        "$(touch " + marker + ")",
        "`touch " + marker + "`",
        "back\\slash\\",
        "\\\"quoted\\\"",
        "'\\''; touch " + marker + "; '",
        "${HOME}$HOME",
        "line\nbreak",
        "*?[a]",
        "-n",
        "a\\",
    };
    // Each template prints its arguments one per line between < and >; `expect` builds what
    // must arrive from the value v.
    struct Shape {
        const char* templ;
        std::string (*expect)(const std::string& v);
    } shapes[] = {
        {"printf '<%s>\\n' $a", [](const std::string& v) { return "<" + v + ">\n"; }},
        {"printf '<%s>\\n' \"$a\"", [](const std::string& v) { return "<" + v + ">\n"; }},
        {"printf '<%s>\\n' '$a'", [](const std::string& v) { return "<" + v + ">\n"; }},
        {"printf '<%s>\\n' -o$a", [](const std::string& v) { return "<-o" + v + ">\n"; }},
        {"printf '<%s>\\n' \"x\\\"$a\"", [](const std::string& v) { return "<x\"" + v + ">\n"; }},
        {"printf '<%s>\\n' 'it''s'$a\"q\"", [](const std::string& v) { return "<its" + v + "q>\n"; }},
        {"printf '<%s>\\n' \\$a", [](const std::string& v) { return "<" + v + ">\n"; }},
        // A backslash before a value acts as before a plain letter: gone outside quotes,
        // itself inside double quotes.
        {"printf '<%s>\\n' \"\\$a\"", [](const std::string& v) { return "<\\" + v + ">\n"; }},
        {"printf '<%s>\\n' $$a", [](const std::string& v) { return "<$" + v + ">\n"; }},
        {"printf '<%s>\\n' \"$$a\"", [](const std::string& v) { return "<$" + v + ">\n"; }},
        {"printf '<%s>\\n' \"a'b\"$a'c\"d'", [](const std::string& v) { return "<a'b" + v + "c\"d>\n"; }},
    };
    for (const Shape& shape : shapes) {
        // One script per shape, one command line per value.
        std::string script, expected;
        for (const std::string& v : values) {
            script += fillShellCommandTemplate(shape.templ, v, "", "") + "\n";
            expected += shape.expect(v);
        }
        EXPECT_EQ(shellOutput(script), expected) << shape.templ << "\n" << script;
        // bash reads $'...' and $"..." as quotes of its own; the result must not change.
        if (testing_support::exists("/bin/bash")) {
            EXPECT_EQ(shellOutput(script, "/bin/bash"), expected) << shape.templ << "\n" << script;
        }
    }
    EXPECT_FALSE(testing_support::exists(marker));
}

TEST(FillShellCommandTemplate, PlacesAllThreeValuesAndDropsAnEmptyBareWord) {
    std::string cmd = fillShellCommandTemplate("printf '<%s>\\n' $a $f -d $p", "/in/my arc.zip",
                                               "", "/tmp/lrenew.tmp/");
    EXPECT_EQ(shellOutput(cmd), "</in/my arc.zip>\n<-d>\n</tmp/lrenew.tmp/>\n");
    // Quoted, an empty value stays an empty argument, as the template says.
    cmd = fillShellCommandTemplate("printf '<%s>\\n' \"$f\" '$f' x$f", "", "", "");
    EXPECT_EQ(shellOutput(cmd), "<>\n<>\n<x>\n");
    // Only "$a", "$f" and "$p" are placeholders.
    EXPECT_EQ(fillShellCommandTemplate("echo $A $ $x end$", "v", "", ""), "echo $A $ $x end$");
}

// An empty value is nothing at all, as when the value is put in as it is: a backslash of the
// template before it escapes what follows it in the template.
TEST(FillShellCommandTemplate, EmptyValueAfterABackslashLeavesTheBackslashToWhatFollows) {
    EXPECT_EQ(fillShellCommandTemplate("x\\$f y", "a", "", "p"), "x\\ y");
    EXPECT_EQ(shellOutput(fillShellCommandTemplate("printf '<%s>\\n' x\\$f y", "", "", "")), "<x y>\n");
}
