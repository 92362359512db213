// What a nodelist's turn is reported as: every line on standard error fits a mail line, however
// many files or watched links it names, cut only at a character boundary.

#include "src/lrenew/turn_report.h"

#include <gtest/gtest.h>

#include "helpers/text.h"
#include "src/lrenew/list_place.h"

namespace {

// Whether `text` is valid UTF-8 (a cut must not leave half a character).
bool validUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length: below 0x80 one byte, 110xxxxx two,
        // 1110xxxx three, 11110xxx four; anything else, such as a stray continuation byte, gives
        // 0. The bytes E2 82 AC of the third case shift right by 4 to 14 and pass as one
        // three-byte sequence.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A lead byte that promises more bytes than remain means the text was cut in the middle of
        // a character.
        if (n == 0 || i + n > text.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

TEST(TurnReport, OutcomeLineFitsAMailLine) {
    ConfigRecord config;
    config.nodelistDir = "/var/spool/fido/nodelist/";
    config.nodelists.push_back(NodelistDef{"NODELIST", "/in/NODEDIFF", "/in/NODELIST", 0, 0});
    PassOptions options;
    std::string differ = "lpatch";
    InstalledLists lists(*config.nodelistDir);
    std::int32_t today = 2461000;
    PassContext ctx{config, 0, today, differ, options, lists};

    struct Case {
        const char* name;
        std::size_t watched, notUsed;
        std::string fileName;  // of each file not used
    };
    for (const Case& c : {Case{"3000 links dropped", 3000, 0, ""},
                          Case{"46 files not used", 0, 46, "/var/spool/fido/inbound/FSXNET.Z"},
                          Case{"long names of many bytes", 0, 60, "/in/\xc3\xa9t\xc3\xa9-\xe2\x82\xac\n/NODEDIFF.A"},
                          Case{"both", 500, 500, "/in/NODEDIFF.Z"}}) {
        SCOPED_TRACE(c.name);
        TurnRecord record;
        // The list found is 30 days older than today, so the outcome is the waiting line the
        // prefix check below expects.
        record.found = DatedList{*config.nodelistDir + "NODELIST.300", today - 30};
        // Each name gets its index appended, so no two notes are alike.
        for (std::size_t i = 0; i < c.notUsed; ++i)
            record.step.note(FileNotUsed{c.fileName + std::to_string(i), "a nodediff for the list of 2026-01-01", true});
        for (std::size_t i = 0; i < c.watched; ++i)
            record.watch.findings.push_back("link 2:5020/" + std::to_string(i) + " (uplink" + std::to_string(i) +
                                            ") is no longer listed");
        NodelistReport report = foldTurn(ctx, record);
        std::string line = outcomeLine(ctx, report, findingOf(ctx, report));
        std::string loud = loudLine(line);

        // The bound is in bytes. The prefix and the " more" marker show the line was shortened
        // rather than dropped. The third case's names hold a newline, and none of it may reach the
        // line.
        EXPECT_LE(loud.size(), kMostLineBytes) << loud;
        EXPECT_EQ(loud.rfind("lrenew: NODELIST: waiting for the list of day", 0), 0u) << loud;
        EXPECT_NE(loud.find(" more"), std::string::npos) << loud;
        EXPECT_TRUE(validUtf8(line)) << line;
        EXPECT_EQ(loud.find('\n'), std::string::npos);
    }
}

}  // namespace
