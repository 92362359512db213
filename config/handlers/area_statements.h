#pragma once
// The message area statements: each names an area, gives its message base (or makes it
// pass-through) and adds options and the links subscribed to it.

#include "config/statements/statement_context.h"

/// `echoarea NAME PATH|passthrough [words]`: appends an echo area started from the defaults.
int handleEchoAreaStatement(StatementContext& statement);
/// `localarea`: appends a local area, read as an echo area.
int handleLocalAreaStatement(StatementContext& statement);
/// `netmailarea`, `netarea`: appends a netmail area, which does not start from the defaults.
int handleNetmailAreaStatement(StatementContext& statement);
/// `badarea`: the area for mail that belongs nowhere; a second statement replaces it.
int handleBadAreaStatement(StatementContext& statement);
/// `dupearea`: the area for duplicate mail; a second statement replaces it.
int handleDupeAreaStatement(StatementContext& statement);
/// `echoareadefaults [off | words]`: the values the later message areas start from.
int handleEchoAreaDefaultsStatement(StatementContext& statement);
