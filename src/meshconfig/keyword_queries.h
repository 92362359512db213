#pragma once
// `meshconfig get` and `meshconfig describe`: the values of settings as the programs see them
// (of the configuration, or of each link, nodelist and announcement), the statements that make
// records, and the statements as the keyword table describes them.

#include <cstdio>
#include <string>
#include <vector>

#include "config/record/config_record.h"
#include "src/meshconfig/setting_views.h"
#include "src/meshconfig/statement_log.h"

/// The usage problem with `keyword` for `get` (no such statement); empty when there is none.
std::string getProblem(const std::string& keyword);

/// True when `get` answers `keyword` from the statements of the load (it makes records or has
/// rules of its own, and sets no one value of a record), so the load must keep them.
bool getNeedsStatements(const std::string& keyword);

/// Writes what `get` answers for each of `keywords` (all of them statements) to `out`: for a
/// setting of the configuration its value, one line; for a setting of links, nodelists or
/// announcements one line a record, "NAME KEYWORD VALUE" (without the value where it has none);
/// for any other statement each of its statements in `log`, "KEYWORD VALUE". Secrets as
/// `secrets` says. 0, or 1 when one of them has no value anywhere.
int writeSettingValues(const ConfigRecord& config, const StatementLog& log,
                       const std::vector<std::string>& keywords, Secrets secrets, std::FILE* out);

/// Writes each statement in `keywords` (every statement when it is empty) as the keyword table
/// describes it: its value form, description, default and the record it works on. 64 after a
/// message for a keyword that is no statement, else 0.
int writeStatementDescriptions(const std::vector<std::string>& keywords, std::FILE* out);
