#pragma once
// The options of the message area statements (echoarea, localarea, netmailarea, badarea,
// dupearea, echoareadefaults): the words that begin with "-".

#include <string>

#include "config/statements/statement_context.h"

/// Applies the option `word` ("-" and its name, any case) to `area`, taking the words it needs
/// from the statement; 0 when applied, else non-zero after its message: the statement fails.
int readEchoAreaOption(StatementContext& statement, AreaRecord& area, std::string_view word);
