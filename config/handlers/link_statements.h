#pragma once
// The link statements whose rules go beyond reading one value into one field of the current
// link: `link` and `linkdefaults`, which open records, and the passwords, names and addresses.

#include "config/statements/statement_context.h"

/// A link with the start values of one that no defaults describe, its own address the first
/// own address of `config`.
LinkRecord newLinkRecord(const ConfigRecord& config);

/// `link NAME`: appends a link, started from the link defaults when there are any. Stops the
/// reading when the name is missing or an echo or file area has been read already.
int handleLinkStatement(StatementContext& statement);
/// `linkdefaults [begin|end|destroy]`: opens, closes or forgets the defaults of later links.
int handleLinkDefaultsStatement(StatementContext& statement);
/// `password [TEXT]`: the link's password and all six specific passwords.
int handlePasswordStatement(StatementContext& statement);
/// `pktpwd`, `ticpwd`, `areafixpwd`, `filefixpwd`, `bbspwd`, `sessionpwd`: that one password,
/// an empty text when the value is missing.
template <std::optional<std::string> LinkRecord::*Password>
int handleOnePasswordStatement(StatementContext& statement) {
    statement.link->*Password = statement.value.value_or("");
    return 0;
}
/// `handle TEXT`: the link's handle.
int handleHandleStatement(StatementContext& statement);
/// `linkgrp TEXT`: the link's group.
int handleLinkGrpStatement(StatementContext& statement);
/// `aka ADDRESS`: the link's address (a text that is no address leaves zeros).
int handleAkaStatement(StatementContext& statement);
/// `packaka ADDRESS`: the address mail for the link is packed to.
int handlePackAkaStatement(StatementContext& statement);
/// `ouraka ADDRESS`: which own address the link sees; it must be one of them.
int handleOurAkaStatement(StatementContext& statement);
/// `autopause DAYS`: digits only.
int handleAutoPauseStatement(StatementContext& statement);
