#pragma once
// The global statements whose rules go beyond reading one value into one field.

#include "config/statements/statement_context.h"

/// `address`: appends one own address.
int handleAddressStatement(StatementContext& statement);
/// `execonfile`: appends its first word, its second word and the rest of the line.
int handleExecOnFileStatement(StatementContext& statement);
/// `filelist`: appends a file list of type dir, global or dirlist with the further words.
int handleFileListStatement(StatementContext& statement);
/// `savetic`: appends an area mask, a directory and a mode (-l 2, -c 1, none 0).
int handleSaveTicStatement(StatementContext& statement);
/// `readonly`: appends a pair of a link address mask and an area name mask.
int handleReadOnlyStatement(StatementContext& statement);
/// `writeonly`: appends a pair of a link address mask and an area name mask.
int handleWriteOnlyStatement(StatementContext& statement);
/// `publicgroup`: fills the public group list; may be given once.
int handlePublicGroupStatement(StatementContext& statement);
/// `sendmailcmd`: the mail command; may be given once.
int handleSendMailCmdStatement(StatementContext& statement);
/// `tossingext`: a quoted string; without a value the extension becomes absent.
int handleTossingExtStatement(StatementContext& statement);
/// `logowner`: accepted with any value, which is ignored.
int handleLogOwnerStatement(StatementContext& statement);
/// `annareatag`: starts a new announcement definition for the area named.
int handleAnnAreaTagStatement(StatementContext& statement);
