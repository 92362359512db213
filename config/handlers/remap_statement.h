#pragma once
// The `remap` statement: netmail to a person or an address redirected to another address.

#include "config/statements/statement_context.h"

/// `remap NAME,OLD-ADDRESS,NEW-ADDRESS`: appends a remap record ("*" for none as the name or the
/// old address, but not for both).
int handleRemapStatement(StatementContext& statement);
