#pragma once
// The settings of a configuration record as `get`, `json` and `link` show them: each statement
// that sets one value has a value to show, whether its table row binds a reader (the row's view)
// or it has rules of its own (seen here); statements that build records (links, areas, rules)
// have none.

#include <optional>

#include "config/dispatch/keyword_table.h"
#include "config/statements/setting_value.h"

/// Whether the values of secret statements (passwords) are shown as they are.
enum class Secrets { Hidden, Shown };

/// What a hidden secret is written as.
inline constexpr const char* kHiddenSecret = "********";

/// The value of the setting that `entry` names, in the record of its scope among `records`;
/// none when the statement sets no single value. A present value of a secret statement is
/// kHiddenSecret unless `secrets` are shown.
std::optional<SettingValue> settingValue(const KeywordEntry& entry, const SettingRecords& records,
                                         Secrets secrets);

/// `value`, a value of statement `entry` as written or read, or kHiddenSecret where it is a
/// secret and `secrets` are hidden.
std::optional<std::string> shownStatementValue(const KeywordEntry& entry,
                                               const std::optional<std::string>& value, Secrets secrets);
