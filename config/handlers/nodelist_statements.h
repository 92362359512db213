#pragma once
// The nodelist statements with rules of their own: `nodelist` opens a definition; `defaultzone`
// and `nodelistformat` change the latest one (as `diffupdate` and `fullupdate` do, which the
// keyword table binds to string values).

#include "config/statements/statement_context.h"

/// `nodelist`: appends a definition named by the whole value.
int handleNodelistStatement(StatementContext& statement);
/// `defaultzone`: the latest nodelist's zone, read as a count.
int handleDefaultZoneStatement(StatementContext& statement);
/// `nodelistformat`: fts5000 or standard (0), points24 (1), points4d (2).
int handleNodelistFormatStatement(StatementContext& statement);
