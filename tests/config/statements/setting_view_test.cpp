// Seeing a bound statement's field(s) again: for every row of the keyword table that binds a
// reader, the value it shows, given back to the statement as its value, is read into the same
// value.

#include <gtest/gtest.h>

#include "config/dispatch/keyword_table.h"
#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

// The harness loads whole configurations; each viewAfter call starts from a fresh load.
class SettingView : public ConfigHarness {
protected:
    // The statements that give a row of `scope` its record.
    static std::string recordFor(Scope scope) {
        // Link rows need a link; announcement rows need a link and then an annareatag; global rows
        // need nothing.
        switch (scope) {
            case Scope::Link: return "link L\n";
            case Scope::Nodelist: return "nodelist N\n";
            case Scope::Announcement:
            case Scope::LinkThenAnnouncement: return "link L\nannareatag A\n";
            case Scope::Global: break;
        }
        return "";
    }

    // The view of `entry` on the record `config` loads, or none when it does not load.
    std::optional<SettingValue> viewAfter(const KeywordEntry& entry, const std::string& config) {
        ConfigRun run = load(config);
        // A refused configuration yields no view, and the round-trip test skips that sample.
        if (!run.config) return std::nullopt;
        const ConfigRecord& record = *run.config;
        // The global record is always given; the link, announcement and nodelist are the last of
        // each, which are the ones the statements just created.
        SettingRecords records{&record};
        if (!record.links.empty()) records.link = &record.links.back();
        if (!record.announces.empty()) records.announce = &record.announces.back();
        if (!record.nodelists.empty()) records.nodelist = &record.nodelists.back();
        return entry.handler.view(records);
    }

    // Values worth trying for a row: the words of its value form, and a few of its kind's.
    std::vector<std::string> samples(const KeywordEntry& entry) {
        std::vector<std::string> values;
        // Words of the value form: brackets become spaces and the text is split at each '|',
        // keeping spaces; for example, "[a|b]" gives " a" and "b ". They are only used for kinds
        // that are not listed in the switch below.
        if (entry.valueForm) {
            std::string form = entry.valueForm;
            for (char& c : form)
                if (c == '[' || c == ']') c = ' ';
            std::size_t start = 0;
            for (std::size_t bar; (bar = form.find('|', start)) != std::string::npos; start = bar + 1)
                values.push_back(form.substr(start, bar - start));
            values.push_back(form.substr(start));
        }
        // A directory and a file are created on every call so that path and file kinds have
        // something that exists; names with spaces exercise quoting.
        std::string dir = makeDir("some dir"), file = makeFile("a file", "x");
        switch (entry.kind) {
            case ValueKind::Boolean: return {"on", "off", "yes", "0"};
            case ValueKind::Decimal: return {"17", "-2", "0"};
            // "3x" and "99999999999" probe a trailing non-digit and an oversized count.
            case ValueKind::Count: return {"5", "3x", "99999999999"};
            case ValueKind::Octal: return {"0644", "-7", "17"};
            case ValueKind::Mode: return {"755", "89", "-5", "0"};
            case ValueKind::Version: return {"3", "1.9", "12x5"};
            case ValueKind::Duration: return {"2w", "90", "3d"};
            case ValueKind::LogLevels: return {"1-5A", "---", "z-a"};
            case ValueKind::GroupList: return {"A,B C", ","};
            case ValueKind::AttributeFlags: return {"pvt loc cfm", "k/s,NPD", "urq"};
            case ValueKind::Address: return {"2:5020/1.7", "junk", "1:2/3 x"};
            case ValueKind::String: return {"Some text", "\"quoted\"", "a # b"};
            case ValueKind::QuotedString: return {"\"a b\"", "x", "\"\"\"\"", "\" lead\""};
            case ValueKind::Path:
            case ValueKind::BoxPath: return {dir, dir + "/"};
            case ValueKind::PassthroughPath:
            case ValueKind::MsgBasePath: return {dir, "PassThrough"};
            case ValueKind::File: return {"\"" + file + "\""};
            default: return values;
        }
    }
};

// Each sample is loaded and viewed. The shown statementValue is then written back as the
// statement's value, or the keyword alone when there is none, and the new view must equal the
// first one.
TEST_F(SettingView, EveryBoundRowReadsItsShownValueBackIntoTheSameValue) {
    int checked = 0;
    for (const KeywordEntry& entry : keywordTable()) {
        if (!entry.handler.view) continue;
        for (const std::string& sample : samples(entry)) {
            SCOPED_TRACE(std::string(entry.name) + " " + sample);
            std::string prefix = recordFor(entry.scope);
            std::optional<SettingValue> shown = viewAfter(entry, prefix + entry.name + " " + sample + "\n");
            // Samples that do not load, or whose view is not writable, have nothing to write back
            // and are skipped.
            if (!shown || !shown->writable) continue;
            std::string again = prefix + entry.name +
                                (shown->statementValue ? " " + *shown->statementValue : "") + "\n";
            EXPECT_EQ(viewAfter(entry, again), shown) << again;
            ++checked;
        }
    }
    // Guards against the skips above silently swallowing most rows.
    EXPECT_GT(checked, 300);
}

TEST_F(SettingView, ValuesAsAProgramSeesThem) {
    struct Case {
        const char* statement;
        SettingValue::Type type;
        std::int64_t number;
        const char* text;
        std::optional<std::string> written;
    };
    // For example, 644 is octal for 420 and 2w is 14 × 86400 = 1209600 seconds. "z-a1" shows as
    // "1az". A bare areafixreportsattr has no statementValue, so it is written back as the keyword
    // alone.
    const Case cases[] = {
        {"fileareacreateperms 644", SettingValue::Type::Number, 420, "", "644"},
        {"logperm 0640", SettingValue::Type::Number, 416, "", "640"},
        {"seqoutrun 2w", SettingValue::Type::Number, 1209600, "", "1209600"},
        {"loglevels z-a1", SettingValue::Type::Text, 0, "1az", "1az"},
        {"convertlongnames donttouch", SettingValue::Type::Text, 0, "dont", "dont"},
        {"areafixreportsattr loc pvt cfm", SettingValue::Type::Text, 0, "pvt loc CFM", "pvt loc CFM"},
        {"areafixreportsattr", SettingValue::Type::Text, 0, "", std::nullopt},
        {"origin \" padded \"", SettingValue::Type::Text, 0, " padded ", "\" padded \""},
        {"adddlc", SettingValue::Type::Boolean, 1, "", "on"},
    };
    for (const Case& c : cases) {
        // The keyword is the text before the first space; with no space, as in "adddlc", find
        // gives npos and substr takes the whole statement.
        std::string keyword = std::string(c.statement).substr(0, std::string(c.statement).find(' '));
        std::optional<SettingValue> shown = viewAfter(*findKeyword(keyword), std::string(c.statement) + "\n");
        ASSERT_TRUE(shown) << c.statement;
        EXPECT_EQ(shown->type, c.type) << c.statement;
        EXPECT_EQ(shown->number, c.number) << c.statement;
        EXPECT_EQ(shown->text, c.text) << c.statement;
        EXPECT_EQ(shown->statementValue, c.written) << c.statement;
    }
    // Not set, and no statement can write that: the -1 of logperm, the 0 of bundlenamestyle.
    EXPECT_FALSE(viewAfter(*findKeyword("logperm"), "sysop x\n")->writable);
    EXPECT_EQ(viewAfter(*findKeyword("bundlenamestyle"), "sysop x\n")->type, SettingValue::Type::Absent);
}

}  // namespace
