#pragma once
// What a load tells an observer about its statements: every statement it hands to a handler, as
// the handler sees it (file and line, value, the record its scope chose), and the included files
// the reader opens. A program that shows a configuration keeps them; a load without an observer
// does nothing more.

#include "config/dispatch/keyword_table.h"
#include "config/reading/reading_observer.h"
#include "config/statements/statement_context.h"

/// Receives a load's statements and include events.
class StatementObserver : public ReadingObserver {
public:
    /// The handler of `entry` is about to run on `statement`.
    virtual void statementStarts(const StatementContext& statement, const KeywordEntry& entry) = 0;
    /// The handler of `entry` returned `code` for `statement`.
    virtual void statementEnded(const StatementContext& statement, const KeywordEntry& entry,
                                int code) = 0;
};
