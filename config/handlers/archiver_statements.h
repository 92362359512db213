#pragma once
// The archiver statements: `pack` and `unpack` describe archivers, `packer` chooses one for a link.

#include "config/statements/statement_context.h"

/// `pack NAME TEMPLATE`: appends a pack definition; the template needs "$a" and "$f".
int handlePackStatement(StatementContext& statement);
/// `unpack TEMPLATE OFFSET MATCHCODE`: appends an unpack definition with its signature.
int handleUnpackStatement(StatementContext& statement);
/// `packer NAME|none`: the pack definition the current link (or the link defaults) uses.
int handlePackerStatement(StatementContext& statement);
