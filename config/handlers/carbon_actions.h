#pragma once
// The carbon-copy actions that end a group of conditions (`carboncopy`, `carbonmove`,
// `carbondelete`, `carbonextern`, `netmailextern`) and `carbonreason`.

#include "config/statements/statement_context.h"

/// `carboncopy AREA` (copy) or `carbonmove AREA` (move): the area the group's messages go to.
int readCarbonAreaAction(StatementContext& statement, CarbonAction action);

/// The handler of `carboncopy` (Action copy) or `carbonmove` (Action move).
template <CarbonAction Action>
int handleCarbonAreaStatement(StatementContext& statement) {
    return readCarbonAreaAction(statement, Action);
}

/// `carbondelete`: the group's messages are deleted.
int handleCarbonDeleteStatement(StatementContext& statement);

/// `carbonextern COMMAND` or, with `netMail`, `netmailextern COMMAND`: the group's messages are
/// handed to an external program.
int readCarbonExternAction(StatementContext& statement, bool netMail);

/// The handler of `carbonextern` (NetMail false) or `netmailextern` (NetMail true).
template <bool NetMail>
int handleCarbonExternStatement(StatementContext& statement) {
    return readCarbonExternAction(statement, NetMail);
}

/// `carbonreason TEXT`: the reason given with the last rule's copies.
int handleCarbonReasonStatement(StatementContext& statement);
