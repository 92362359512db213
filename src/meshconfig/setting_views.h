#pragma once
// The settings of a configuration record as `get`, `json` and `link` show them: each statement
// that sets one value has a value to show, whether its table row binds a reader (the row's view)
// or it has rules of its own (seen here); statements that build records (links, areas, rules)
// have none.

#include <optional>

#include "config/dispatch/keyword_table.h"
#include "config/statements/setting_value.h"

/// The value of the setting that `entry` names, in the record of its scope among `records`;
/// none when the statement sets no single value.
std::optional<SettingValue> settingValue(const KeywordEntry& entry, const SettingRecords& records);

/// True for a statement of the configuration record itself that sets one value.
bool isGlobalSetting(const KeywordEntry& entry);
