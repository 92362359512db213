#pragma once
// The file and BBS area statements: each names an area and its directory (or makes a file area
// pass-through) and adds options and, for file areas, the links subscribed to it.

#include "config/statements/statement_context.h"

/// `filearea NAME PATH|passthrough [words]`: appends a file area started from the defaults.
int handleFileAreaStatement(StatementContext& statement);
/// `fileareadefaults [off | words]`: the values the later file areas start from.
int handleFileAreaDefaultsStatement(StatementContext& statement);
/// `bbsarea NAME PATH [-d DESCRIPTION]`: appends a BBS area.
int handleBbsAreaStatement(StatementContext& statement);
