/*
 * Works out the value to show for one keyword-table row in a given set of records. A row that
 * binds a view is asked directly. Otherwise a short table of statements with rules of their own is
 * searched by keyword, and a row in neither gets no value. Each view reads the record of its scope
 * from SettingRecords (the config, link or nodelist), so the caller must fill the slot that the
 * scope needs. Secret values are masked after the view runs: by settingValue for record values and
 * by shownStatementValue for statement text.
 */
#include "src/meshconfig/setting_views.h"

#include <string_view>

#include "config/values/address_values.h"
#include "config/values/list_values.h"
#include "config/values/number_values.h"
#include "config/values/text_values.h"
#include "helpers/text.h"

namespace {

using OwnView = SettingValue (*)(const SettingRecords& records);

/// A statement with rules of its own that sets one value, and how that value is seen.
struct OwnSetting {
    // Matched exactly against the table row's name.
    std::string_view keyword;
    OwnView view;
};

// The config's addresses, in record order, each turned into its view text, as a list.
SettingValue ownAddresses(const SettingRecords& r) {
    std::vector<std::string> texts;
    for (const Address& address : r.config->addresses) texts.push_back(viewAddressValue(address).text);
    return listSetting(texts, std::nullopt);  // one statement each
}

SettingValue tossingExt(const SettingRecords& r) {
    // No extension at all is what the statement without a value leaves.
    if (!r.config->tossingExt) {
        SettingValue none = absentSetting();
        none.writable = true;
        return none;
    }
    return viewQuotedStringValue(r.config->tossingExt);
}

SettingValue ourAka(const SettingRecords& r) {
    if (!r.link->ourAka) return absentSetting();
    // ourAka is an index into the config's addresses, so this view needs both the config and the
    // link in the records.
    return viewAddressValue(r.config->addresses[*r.link->ourAka]);
}

SettingValue packer(const SettingRecords& r) {
    // No packer is written back as "packer none".
    if (!r.link->packer) {
        SettingValue none = absentSetting();
        none.writable = true;
        none.statementValue = "none";
        return none;
    }
    const std::string& name = r.config->packs[*r.link->packer].name;
    SettingValue value = textSetting(name, name);
    // `packer none` takes no pack, and a name finds the first pack of that name.
    for (std::size_t i = 0; i < *r.link->packer; ++i)
        if (caseCompare(r.config->packs[i].name, name) == 0) value.writable = false;
    // A pack named "none" would be read back as no pack at all.
    if (caseCompare(name, "none") == 0) value.writable = false;
    return value;
}

SettingValue nodelistFormat(const SettingRecords& r) {
    static constexpr const char* kFormats[] = {"fts5000", "points24", "points4d"};
    int format = r.nodelist->format;
    // Formats 0 to 2 have names. Any other format is shown as its number.
    if (format < 0 || format > 2) return numberSetting(format, std::nullopt);
    return textSetting(kFormats[format], kFormats[format]);
}

// One view per optional-text field of LinkRecord, chosen by member pointer.
template <std::optional<std::string> LinkRecord::*Field>
SettingValue linkText(const SettingRecords& r) {
    return viewStringValue(r.link->*Field);
}

constexpr OwnSetting kOwnSettings[] = {
    {"address", ownAddresses},
    {"aka", [](const SettingRecords& r) { return viewAddressValue(r.link->aka); }},
    {"areafixpwd", linkText<&LinkRecord::areafixPwd>},
    {"autopause", [](const SettingRecords& r) { return viewDecimalValue(r.link->autoPause); }},
    {"bbspwd", linkText<&LinkRecord::bbsPwd>},
    {"defaultzone", [](const SettingRecords& r) { return viewDecimalValue(r.nodelist->defaultZone); }},
    {"filefixpwd", linkText<&LinkRecord::filefixPwd>},
    {"handle", linkText<&LinkRecord::handle>},
    {"linkgrp", linkText<&LinkRecord::linkGrp>},
    {"nodelistformat", nodelistFormat},
    {"ouraka", ourAka},
    {"packaka", [](const SettingRecords& r) { return viewAddressValue(r.link->packAka); }},
    {"packer", packer},
    {"password", linkText<&LinkRecord::pwd>},
    {"pktpwd", linkText<&LinkRecord::pktPwd>},
    {"publicgroup", [](const SettingRecords& r) { return viewGroupListValue(r.config->publicGroups); }},
    {"sendmailcmd", [](const SettingRecords& r) { return viewStringValue(r.config->sendMailCmd); }},
    {"sessionpwd", linkText<&LinkRecord::sessionPwd>},
    {"ticpwd", linkText<&LinkRecord::ticPwd>},
    {"tossingext", tossingExt},
};

const OwnSetting* ownSetting(std::string_view keyword) {
    for (const OwnSetting& own : kOwnSettings)
        if (own.keyword == keyword) return &own;
    return nullptr;
}

}  // namespace

std::optional<SettingValue> settingValue(const KeywordEntry& entry, const SettingRecords& records,
                                         Secrets secrets) {
    std::optional<SettingValue> value;
    // The row's own view wins. A row with neither a view nor an entry in kOwnSettings returns
    // nullopt.
    if (entry.handler.view) value = entry.handler.view(records);
    else if (const OwnSetting* own = ownSetting(entry.name)) value = own->view(records);
    // Only present values are masked. An unset secret stays Absent and is not shown as asterisks.
    if (value && entry.secret && secrets == Secrets::Hidden && value->type != SettingValue::Type::Absent)
        value = textSetting(kHiddenSecret, kHiddenSecret);
    return value;
}

std::optional<std::string> shownStatementValue(const KeywordEntry& entry,
                                               const std::optional<std::string>& value, Secrets secrets) {
    // Any present value of a secret statement is masked when secrets are hidden. nullopt stays
    // nullopt.
    if (value && entry.secret && secrets == Secrets::Hidden) return kHiddenSecret;
    return value;
}
