#pragma once
// The archiver statements: pack, unpack and the link-level packer.

#include "config/statement_handler.h"

/// `pack`: appends an archiver name and the command that creates its archives.
int handlePackStatement(const StatementValue& value, ConfigRecord& config);
/// `unpack`: appends an extraction command and the signature of its archives.
int handleUnpackStatement(const StatementValue& value, ConfigRecord& config);
/// `packer`: chooses the pack definition of the current link.
int handlePackerStatement(const StatementValue& value, ConfigRecord& config);
