#pragma once
// The statements that define the nodelists: nodelist, diffupdate, fullupdate, defaultzone and
// nodelistformat.

#include "config/statement_handler.h"

/// `nodelist`: opens a new nodelist definition.
int handleNodelistStatement(const StatementValue& value, ConfigRecord& config);
/// `diffupdate`: where the nodediffs of the last nodelist arrive.
int handleDiffUpdateStatement(const StatementValue& value, ConfigRecord& config);
/// `fullupdate`: where the full lists of the last nodelist arrive.
int handleFullUpdateStatement(const StatementValue& value, ConfigRecord& config);
/// `defaultzone`: the zone of the last nodelist.
int handleDefaultZoneStatement(const StatementValue& value, ConfigRecord& config);
/// `nodelistformat`: the format of the last nodelist.
int handleNodelistFormatStatement(const StatementValue& value, ConfigRecord& config);
