// What `meshconfig show` writes: the statements in the order they were read, without the ones a
// later statement overrides (and with -n those that change nothing), values that the loader
// reads back as they were, the links' auto-create files kept included, and the file and line of
// each statement with --origin. Each shown text must also load into the same record.

#include <gtest/gtest.h>

#include "tests/support/captured_output.h"
#include "tests/support/config_harness.h"
#include "tests/support/show_round_trip.h"

using namespace testing_support;

namespace {

class Show : public ConfigHarness {
protected:
    // Shows "config" (holding `text`, placeholders expanded) with `options`; the shown text, or
    // "<refused>". A shown text that show does not call faulty must load into the same record.
    std::string shown(const std::string& text, ShowOptions options) {
        makeFile("config", expand(text));
        CapturedOutput output;
        std::optional<ShownConfiguration> result = showConfiguration(file("config"), options);
        if (!result) return "<refused>";
        status = result->status;
        makeFile("shown", result->shown);
        std::optional<std::string> again = recordJsonOf(file("shown"));
        output.stop();
        problems = output.err();
        // The first line says whether the text loads back; the rest is the configuration.
        std::size_t end = result->shown.find('\n') + 1;
        header = result->shown.substr(0, end);
        if (header.find(": this loads back into the same record") != std::string::npos) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(again, result->json) << result->shown << output.out();
        }
        return result->shown.substr(end);
    }
    // shown() with -n, each "@D" of the result put back as it stands in the text.
    std::string changes(const std::string& text, bool origin = false) {
        std::string result = shown(text, {true, origin});
        for (std::size_t at; (at = result.find(dir())) != std::string::npos;) result.replace(at, dir().size(), "@D");
        return result;
    }

    int status = 0;
    std::string problems;
    std::string header;
};

TEST_F(Show, LeavesOutWhatALaterStatementOverridesOrWhatChangesNothing) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        // The last of the same setting of the same record, wherever it stands.
        {"sysop A\nname N\nSYSOP B\n", "name N\nsysop B\n"},
        {"sysop A\nlink L\naka 2:5020/1\nsysop B\n", "link L\naka 2:5020/1\nsysop B\n"},
        // Defaults, and a setting given back the value it had.
        {"adddlc off\ntossingext tos\nforwardrequesttimeout 0\nversion 0.0\n", "tossingext tos\n"},
        {"adddlc on\nadddlc off\nlogperm 640\n", "logperm 640\n"},
        // A link's setting given again after an area line stays: the area read the first.
        {"link L\naka 2:5020/1\nexport off\nexport off\nechoarea A @D 2:5020/1\nexport on\n",
         "link L\naka 2:5020/1\nexport off\nechoarea A @D 2:5020/1\nexport on\n"},
        // Settings of one link are not another's; the link defaults copy into later links.
        {"linkdefaults\nlevel 5\nlinkdefaults end\nlink L\nlevel 5\nlink M\nlevel 7\nlevel 9\n",
         "linkdefaults\nlevel 5\nlinkdefaults end\nlink L\nlink M\nlevel 9\n"},
        // The dupe base type looks at the dupe age: an age given before it stays.
        {"areasmaxdupeage 3\ndupebasetype commondupebase\nareasmaxdupeage 0\n",
         "areasmaxdupeage 3\ndupebasetype commondupebase\nareasmaxdupeage 0\n"},
        // Statements that add to lists or build records all stay.
        {"address 2:5020/1\naddress 2:5020/1\nfiledescname a\nfiledescname a\n",
         "address 2:5020/1\naddress 2:5020/1\nfiledescname a\nfiledescname a\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(changes(c.text), c.expected) << c.text;
}

TEST_F(Show, WritesValuesSoThatTheLoaderReadsThemBack) {
    // A "[" that reached the value, a comment character after a blank, white space at the end
    // and an empty value.
    std::string text = shown("set X=\"x \"\nset E=\" \"\ncommentchar ;\norigin a # b ; a comment\n"
                             "sysop [X]\ntearline [[]y] [X][X]\nlocation [E]\n",
                             {true, false});
    EXPECT_EQ(text,
              "set meshconfig.space=\" \"\nset meshconfig.hash=\"#\"\n"
              "origin a [meshconfig.hash] b\nsysop x[meshconfig.space]\n"
              "tearline [[]y] x x[meshconfig.space]\nlocation [meshconfig.space]\n");
    EXPECT_EQ(status, 0);
}

TEST_F(Show, WithoutOnlyChangesTheDefaultsComeFirst) {
    std::string text = shown("sysop Someone\n", {false, true});
    EXPECT_EQ(text.rfind("# settings at their defaults\nadddlc off  # default\n", 0), 0u) << text;
    EXPECT_NE(text.find("\nareafixnames AreaFix AreaMgr tossd  # default\n"), std::string::npos);
    EXPECT_NE(text.find("\nforwardrequesttimeout 7  # default\n"), std::string::npos);
    // Not sysop, which is stated; not logperm, which no statement can leave unset; no path.
    EXPECT_EQ(text.find("\nsysop Nobody"), std::string::npos);
    EXPECT_EQ(text.find("\nlogperm"), std::string::npos);
    EXPECT_EQ(text.find("\ntempdir"), std::string::npos);
    EXPECT_NE(text.find("\n# the configuration's statements\nsysop Someone  # " + file("config") + ":1\n"),
              std::string::npos);
}

TEST_F(Show, KeepsTheLinksAutoCreateFilesIncludedAsTheirLinesMetThem) {
    makeFile("areas.inc", "echoarea [AREA] @D/msg 2:5020/1 ; the tosser adds lines here\nif 1==1\n");
    makeFile("other.inc", "sysop From elsewhere\n");
    makeDir("msg");
    std::string text = changes("address 2:5020/9\nlink L\naka 2:5020/1\nautoareacreatefile @D/areas.inc\n"
                               "set AREA=FIDO.NEW\ncommentchar ;\ninclude @D/areas.inc\nendif\n"
                               "commentchar #\ninclude @D/other.inc\n",
                               true);
    EXPECT_EQ(text, "address 2:5020/9  # @D/config:1\nlink L  # @D/config:2\naka 2:5020/1  # @D/config:3\n"
                    "autoareacreatefile @D/areas.inc  # @D/config:4\n"
                    "# @D/config:7: an auto-create file, included as it stands\n"
                    "set AREA=FIDO.NEW\ncommentchar ;\ninclude @D/areas.inc\ncommentchar #\nendif\n"
                    "sysop From elsewhere  # @D/other.inc:1\n");
    EXPECT_EQ(status, 0);
}

TEST_F(Show, SaysWhatItCannotGiveBack) {
    // Only a configuration that includes itself can name itself as an auto-create file.
    shown("link L\naka 2:5020/1\nautoareacreatefile @D/config\n", {true, false});
    EXPECT_EQ(status, 1);
    EXPECT_EQ(problems, "meshconfig: " + file("config") +
                            " is an auto-create file of a link itself: only a configuration that "
                            "includes it can name it so\n");
}

TEST_F(Show, HidesSecretsUnlessAskedAndItsHeaderSaysWhetherItLoadsBack) {
    const std::string text = "link L\naka 2:5020/1\npassword twelve-chars\nsessionpwd other\n";
    EXPECT_EQ(shown(text, {true, false}), "link L\naka 2:5020/1\npassword ********\nsessionpwd ********\n");
    EXPECT_EQ(header, "# secrets hidden: passwords are written as ********, so this does not load back into the "
                      "same record (--show-secrets writes them)\n");
    EXPECT_EQ(status, 0) << "hidden secrets are no fault";
    EXPECT_EQ(shown(text, {true, false, true}), "link L\naka 2:5020/1\npassword twelve-chars\nsessionpwd other\n");
    EXPECT_EQ(header, "# secrets shown: this loads back into the same record\n");
    shown("link L\naka 2:5020/1\n", {true, false});
    EXPECT_EQ(header, "# no secrets: this loads back into the same record\n");
    shown("link L\naka 2:5020/1\nautoareacreatefile @D/config\n", {true, false, true});
    EXPECT_EQ(header, "# this does not load back into the same record (standard error says why)\n");
}

TEST_F(Show, KeepsTheVariablesOfIncludesWithinTheBudget) {
    // Each include may see all the variables a load holds; many of them together see them once
    // within the budget, and a kept include past it is said.
    std::string text = "link L\naka 2:5020/1\nautoareacreatefile @D/inc34\nset big=" +
                       std::string(kMostLineBytes / 2, 'x') + "\n";
    for (int i = 1; i <= 34; ++i) {
        makeFile("inc" + std::to_string(i), "");
        text += "set n=" + std::to_string(i) + "\ninclude @D/inc" + std::to_string(i) + "\n";
    }
    shown(text, {true, false});
    EXPECT_EQ(status, 1);
    EXPECT_NE(problems.find("the variables " + file("inc34") + " saw were not kept (all the includes together saw "
                            "more than 16 MiB of them)"),
              std::string::npos)
        << problems;
}

}  // namespace
