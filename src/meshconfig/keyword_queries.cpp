#include "src/meshconfig/keyword_queries.h"

#include <string_view>

#include "config/dispatch/keyword_manual.h"
#include "config/dispatch/keyword_table.h"
#include "src/meshconfig/meshconfig_options.h"
#include "src/meshconfig/setting_views.h"

namespace {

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

bool isEmpty(const SettingValue& value) {
    return value.type == SettingValue::Type::Absent ||
           (value.type == SettingValue::Type::List && value.list.empty());
}

// The value as `get` writes it: the value a statement gives, or the way the manual names a
// default that the programs apply themselves (log levels) or that no statement can give
// ("not set"); none when there is nothing.
std::optional<std::string> shownValue(const KeywordEntry& entry, const SettingValue& value,
                                      const SettingValue& initial) {
    bool asDefault = value == initial && std::string_view(entry.defaultValue) != "none";
    if (isEmpty(value)) return asDefault ? std::optional<std::string>(entry.defaultValue) : std::nullopt;
    if (value.writable) return value.statementValue.value_or(value.text);
    if (asDefault) return entry.defaultValue;
    switch (value.type) {
        case SettingValue::Type::Boolean: return value.number ? "on" : "off";
        case SettingValue::Type::Number: return std::to_string(value.number);
        case SettingValue::Type::List: {
            std::string joined;
            for (const std::string& item : value.list) joined += (joined.empty() ? "" : " ") + item;
            return joined;
        }
        default: return value.text;
    }
}

}  // namespace

std::string getProblem(const std::string& keyword) {
    const KeywordEntry* entry = findKeywordAsWritten(keyword);
    if (!entry) return "no statement is named '" + keyword + "'";
    if (isGlobalSetting(*entry)) return {};
    if (entry->scope == Scope::Link)
        return "'" + keyword + "' is a setting of a link: see 'meshconfig link ADDRESS'";
    return "'" + keyword + "' is no setting of the configuration itself: see 'meshconfig json'";
}

int writeSettingValues(const ConfigRecord& config, const std::vector<std::string>& keywords,
                       std::FILE* out) {
    static const ConfigRecord initial;
    int status = 0;
    for (const std::string& keyword : keywords) {
        const KeywordEntry& entry = *findKeywordAsWritten(keyword);
        std::optional<std::string> shown =
            shownValue(entry, *settingValue(entry, {&config}), *settingValue(entry, {&initial}));
        if (!shown) status = 1;
        std::fprintf(out, "%s\n", shown.value_or("").c_str());
    }
    return status;
}

int writeStatementDescriptions(const std::vector<std::string>& keywords, std::FILE* out) {
    std::vector<const KeywordEntry*> entries;
    for (const std::string& keyword : keywords) {
        const KeywordEntry* entry = findKeywordAsWritten(keyword);
        if (!entry) {
            std::fprintf(stderr, "meshconfig: no statement is named '%s'\n", keyword.c_str());
            return kUsageStatus;
        }
        entries.push_back(entry);
    }
    if (keywords.empty())
        for (const KeywordEntry& entry : keywordTable()) entries.push_back(&entry);
    for (const KeywordEntry* entry : entries) {
        std::string_view form = valueFormOf(*entry);
        std::fprintf(out, "%s%s%.*s\n    %s\n", entry->name, form.empty() ? "" : " ",
                     static_cast<int>(form.size()), form.data(), entry->description);
        if (entry->handler != nullptr)
            std::fprintf(out, "    Default: %s. A statement of %s.\n", entry->defaultValue, scopeWords(entry->scope));
    }
    return 0;
}
