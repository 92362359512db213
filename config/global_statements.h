#pragma once
// The global statements whose rules go beyond a single value kind.

#include "config/statement_handler.h"

/// `address`: appends one own address.
int handleAddressStatement(const StatementValue& value, ConfigRecord& config);
/// `execonfile`: appends its first word, its second word and the rest of the line.
int handleExecOnFileStatement(const StatementValue& value, ConfigRecord& config);
/// `filelist`: appends a file list of type dir, global or dirlist with the further words.
int handleFileListStatement(const StatementValue& value, ConfigRecord& config);
/// `savetic`: appends an area mask, a directory and a mode (-l 2, -c 1, none 0).
int handleSaveTicStatement(const StatementValue& value, ConfigRecord& config);
/// `readonly`: appends a pair of a link address mask and an area name mask.
int handleReadOnlyStatement(const StatementValue& value, ConfigRecord& config);
/// `writeonly`: appends a pair of a link address mask and an area name mask.
int handleWriteOnlyStatement(const StatementValue& value, ConfigRecord& config);
/// `publicgroup`: fills the public group list; may be given once.
int handlePublicGroupStatement(const StatementValue& value, ConfigRecord& config);
/// `sendmailcmd`: the mail command; may be given once.
int handleSendMailCmdStatement(const StatementValue& value, ConfigRecord& config);
/// `tossingext`: a quoted string; without a value the extension becomes absent.
int handleTossingExtStatement(const StatementValue& value, ConfigRecord& config);
/// `logowner`: accepted with any value, which is ignored.
int handleLogOwnerStatement(const StatementValue& value, ConfigRecord& config);
/// `annareatag`: starts a new announcement definition for the area named.
int handleAnnAreaTagStatement(const StatementValue& value, ConfigRecord& config);
/// `anninclude`: replaces the include list of the last announcement (a link must exist).
int handleAnnIncludeStatement(const StatementValue& value, ConfigRecord& config);
/// `annexclude`: replaces the exclude list of the last announcement (a link must exist).
int handleAnnExcludeStatement(const StatementValue& value, ConfigRecord& config);
/// `annaddrto`: the address announcements are sent to.
int handleAnnAddrToStatement(const StatementValue& value, ConfigRecord& config);
/// `annaddrfrom`: the address announcements are sent from.
int handleAnnAddrFromStatement(const StatementValue& value, ConfigRecord& config);
