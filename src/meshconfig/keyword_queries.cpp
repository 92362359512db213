/*
 * Answers `get` and `describe` from the keyword table. For `get`, a keyword that sets one value of
 * a record is read through settingValue for each record of its scope and compared with the same
 * value in freshly made records, so a default can be told from a given value. Any other keyword is
 * answered by replaying the statements of that keyword held in the load's StatementLog. `describe`
 * formats table entries without loading anything.
 */
#include "src/meshconfig/keyword_queries.h"

#include <string_view>

#include "config/dispatch/keyword_manual.h"
#include "config/dispatch/keyword_table.h"
#include "config/handlers/link_statements.h"
#include "helpers/text.h"
#include "src/meshconfig/meshconfig_options.h"
#include "src/meshconfig/setting_views.h"

namespace {

// Gives the words used in describe's "A statement of ..." line. Announcement and
// LinkThenAnnouncement share one wording. The closing empty string is returned only for a value
// outside the listed cases.
const char* scopeWords(Scope scope) {
    switch (scope) {
        case Scope::Global: return "the configuration";
        case Scope::Link: return "a link (the last link, or the open linkdefaults block)";
        case Scope::Announcement:
        case Scope::LinkThenAnnouncement: return "an announcement (the last annareatag)";
        case Scope::Nodelist: return "a nodelist (the last nodelist statement)";
    }
    return "";
}

// A value counts as nothing when it is absent or is a list with no items.
bool isEmpty(const SettingValue& value) {
    return value.type == SettingValue::Type::Absent ||
           (value.type == SettingValue::Type::List && value.list.empty());
}

// The value as `get` writes it: the value a statement gives, or the way the manual names a
// default that the programs apply themselves (log levels) or that no statement can give
// ("not set"); none when there is nothing.
std::optional<std::string> shownValue(const KeywordEntry& entry, const SettingValue& value,
                                      const SettingValue& initial) {
    // A value equal to the one in the initial records is a default, unless the manual's default
    // text is "none". For example, an absent value with default text "not set" shows "not set",
    // but with "none" it shows nothing.
    bool asDefault = value == initial && std::string_view(entry.defaultValue) != "none";
    if (isEmpty(value)) return asDefault ? std::optional<std::string>(entry.defaultValue) : std::nullopt;
    // Values a statement can give are shown as that statement would write them, preferring
    // statementValue over text. This is checked before asDefault, so a written value that equals
    // the default is still shown as written.
    if (value.writable) return value.statementValue.value_or(value.text);
    if (asDefault) return entry.defaultValue;
    switch (value.type) {
        // A Boolean is held in `number`: nonzero shows "on", zero shows "off".
        case SettingValue::Type::Boolean: return value.number ? "on" : "off";
        case SettingValue::Type::Number: return std::to_string(value.number);
        case SettingValue::Type::List: {
            std::string joined;
            // Items are joined with single spaces, so {"a", "b"} becomes "a b".
            for (const std::string& item : value.list) joined += (joined.empty() ? "" : " ") + item;
            return joined;
        }
        default: return value.text;
    }
}

}  // namespace

// Empty means the keyword names a statement as written; that is the only check `get` makes.
std::string getProblem(const std::string& keyword) {
    if (!findKeywordAsWritten(keyword)) return "no statement is named '" + escapeControls(keyword) + "'";
    return {};
}

namespace {

// The records a setting of `entry`'s scope is held by, each with its name.
std::vector<std::pair<std::string, SettingRecords>> recordsOf(const KeywordEntry& entry,
                                                              const ConfigRecord& config) {
    // An unnamed link or announcement gets an empty name, so its output line begins with a space.
    // Global scope always yields exactly one record.
    std::vector<std::pair<std::string, SettingRecords>> records;
    switch (entry.scope) {
        case Scope::Link:
            for (const LinkRecord& link : config.links)
                records.emplace_back(link.name.value_or(""), SettingRecords{&config, &link});
            break;
        case Scope::Nodelist:
            for (const NodelistDef& nodelist : config.nodelists)
                records.emplace_back(nodelist.name, SettingRecords{&config, nullptr, nullptr, &nodelist});
            break;
        case Scope::Announcement:
        case Scope::LinkThenAnnouncement:
            for (const AnnounceDef& announce : config.announces)
                records.emplace_back(announce.areaTag.value_or(""), SettingRecords{&config, nullptr, &announce});
            break;
        case Scope::Global: records.emplace_back("", SettingRecords{&config}); break;
    }
    return records;
}

// The records of each scope as they start, for telling a default from a value given.
SettingRecords initialRecords() {
    // Built once and never changed. The link comes from newLinkRecord on a default configuration,
    // so it starts from what a new link gets rather than a bare LinkRecord.
    static const ConfigRecord config;
    static const LinkRecord link = newLinkRecord(config);
    static const AnnounceDef announce;
    static const NodelistDef nodelist;
    return {&config, &link, &announce, &nodelist};
}

// Asked of the initial records only, so the answer depends on the keyword alone, never on the
// loaded configuration.
bool hasOneValue(const KeywordEntry& entry) {
    return settingValue(entry, initialRecords(), Secrets::Shown).has_value();
}

}  // namespace

// An unknown keyword needs no statements, because `get` rejects it before loading.
bool getNeedsStatements(const std::string& keyword) {
    const KeywordEntry* entry = findKeywordAsWritten(keyword);
    return entry && !hasOneValue(*entry);
}

// Precondition: every keyword passes getProblem, since the table entry is dereferenced unchecked.
// `run` checks this before the load.
int writeSettingValues(const ConfigRecord& config, const StatementLog& log,
                       const std::vector<std::string>& keywords, Secrets secrets, std::FILE* out) {
    int status = 0;
    for (const std::string& keyword : keywords) {
        const KeywordEntry& entry = *findKeywordAsWritten(keyword);
        bool found = false;
        // Keywords without one value are answered from the log: one line per statement of this
        // entry, in load order. If there are none, nothing is written and the keyword counts as
        // not found.
        if (!hasOneValue(entry)) {
            for (const LoggedStatement& statement : log.statements) {
                if (statement.entry != &entry) continue;
                std::optional<std::string> value = shownStatementValue(entry, statement.value, secrets);
                // A statement without a value prints the keyword alone.
                std::fprintf(out, "%s%s%s\n", entry.name, value ? " " : "", value.value_or("").c_str());
                found = true;
            }
        } else if (entry.scope == Scope::Global) {
            // A global setting always writes one line, which is empty when nothing is shown. It
            // counts as found only when a value is shown.
            std::optional<std::string> shown = shownValue(entry, *settingValue(entry, {&config}, secrets),
                                                          *settingValue(entry, initialRecords(), Secrets::Shown));
            found = shown.has_value();
            std::fprintf(out, "%s\n", shown.value_or("").c_str());
        } else {
            // The initial value is the same for every record of the scope, so it is computed once
            // per keyword.
            const SettingValue initial = *settingValue(entry, initialRecords(), Secrets::Shown);
            for (const auto& [name, records] : recordsOf(entry, config)) {
                std::optional<std::string> shown = shownValue(entry, *settingValue(entry, records, secrets), initial);
                // Found when any record shows a value. With no records of the scope, no line is
                // written and the status becomes 1.
                found = found || shown.has_value();
                std::fprintf(out, "%s %s%s%s\n", name.c_str(), entry.name, shown ? " " : "",
                             shown.value_or("").c_str());
            }
        }
        // One keyword without a value sets status 1, but the remaining keywords are still written.
        if (!found) status = 1;
    }
    return status;
}

// Every keyword is checked before anything is written, so an unknown keyword leaves `out`
// untouched.
int writeStatementDescriptions(const std::vector<std::string>& keywords, std::FILE* out) {
    std::vector<const KeywordEntry*> entries;
    for (const std::string& keyword : keywords) {
        const KeywordEntry* entry = findKeywordAsWritten(keyword);
        if (!entry) {
            std::fprintf(stderr, "meshconfig: no statement is named '%s'\n", escapeControls(keyword).c_str());
            return kUsageStatus;
        }
        entries.push_back(entry);
    }
    // With no keywords, every table entry is described in table order.
    if (keywords.empty())
        for (const KeywordEntry& entry : keywordTable()) entries.push_back(&entry);
    for (const KeywordEntry* entry : entries) {
        std::string_view form = valueFormOf(*entry);
        // The value form follows the name after one space only when there is one. It is printed
        // with %.*s because a string_view need not end in a null.
        std::fprintf(out, "%s%s%.*s\n    %s\n", entry->name, form.empty() ? "" : " ",
                     static_cast<int>(form.size()), form.data(), entry->description);
        // Only entries with a handler get the default and scope line.
        if (entry->handler != nullptr)
            std::fprintf(out, "    Default: %s. A statement of %s.\n", entry->defaultValue, scopeWords(entry->scope));
        if (entry->secret)
            std::fprintf(out, "    %.*s\n", static_cast<int>(kSecretNote.size()), kSecretNote.data());
    }
    return 0;
}
