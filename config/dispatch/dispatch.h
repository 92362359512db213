#pragma once
// Dispatching one statement line: its keyword is looked up and its value handed to its handler.

#include <string_view>

#include "config/reading/reading_context.h"
#include "config/record/config_record.h"
#include "config/statements/statement_context.h"

class StatementObserver;

/// Substitutes the variables of `reading` in one statement line, recognises its keyword, selects
/// the record its scope names and runs its handler on it. Returns 0 when stored (or no keyword),
/// 1 for an unknown keyword, the handler's code when it failed (each reported on standard output
/// at the line `reading` is at, with its errorSeen set), or kStatementStopsReading when the
/// reading must end at once (its message written). `memory` holds what the statements remember
/// between lines of one configuration, and the room of the value that the next line reuses;
/// `observer`, when set, is told of the statement.
int dispatchConfigLine(ReadingContext& reading, std::string_view line, ConfigRecord& config,
                       StatementMemory& memory, StatementObserver* observer = nullptr);
