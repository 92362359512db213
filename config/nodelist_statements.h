#pragma once
// The statements that define the nodelists: `nodelist` opens a definition, `diffupdate`,
// `fullupdate`, `defaultzone` and `nodelistformat` add to the latest one.

#include "config/statement_handler.h"

/// `nodelist`: appends a definition named by the whole value.
int handleNodelistStatement(const StatementValue& value, ConfigRecord& config);
/// `diffupdate`: where the latest nodelist's nodediffs arrive (directory part and base name).
int handleDiffUpdateStatement(const StatementValue& value, ConfigRecord& config);
/// `fullupdate`: where the latest nodelist's full lists arrive, or one plain file.
int handleFullUpdateStatement(const StatementValue& value, ConfigRecord& config);
/// `defaultzone`: the latest nodelist's zone, read as a count.
int handleDefaultZoneStatement(const StatementValue& value, ConfigRecord& config);
/// `nodelistformat`: fts5000 or standard (0), points24 (1), points4d (2).
int handleNodelistFormatStatement(const StatementValue& value, ConfigRecord& config);
