#pragma once
// `meshconfig get` and `meshconfig describe`: the values of settings as the programs see them,
// and the statements as the keyword table describes them.

#include <cstdio>
#include <string>
#include <vector>

#include "config/record/config_record.h"

/// The usage problem with `keyword` for `get` (no such statement, or one that is not a setting
/// of the configuration record itself); empty when there is none.
std::string getProblem(const std::string& keyword);

/// Writes the value of each setting in `keywords` (all of them settings) to `out`, one a line;
/// 0, or 1 when one of them has no value (its line is empty).
int writeSettingValues(const ConfigRecord& config, const std::vector<std::string>& keywords,
                       std::FILE* out);

/// Writes each statement in `keywords` (every statement when it is empty) as the keyword table
/// describes it: its value form, description, default and the record it works on. 64 after a
/// message for a keyword that is no statement, else 0.
int writeStatementDescriptions(const std::vector<std::string>& keywords, std::FILE* out);
