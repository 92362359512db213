#pragma once
// Scopes: which record a statement works on, chosen by the dispatcher before the handler runs.

#include "config/statements/statement_context.h"

/// The record a statement works on.
enum class Scope {
    Global,                ///< the configuration record itself
    Link,                  ///< the link defaults while a `linkdefaults` block is open, else the
                           ///< last link; without either the reading stops
    Announcement,          ///< the last `annareatag` definition; without one the reading stops
    LinkThenAnnouncement,  ///< the last announcement, once a link (or an open block) exists
    Nodelist,              ///< the last `nodelist` definition; without one the statement fails
};

/// The scope whose record a statement of `scope` works on (its fields are that record's).
constexpr Scope recordScope(Scope scope) {
    return scope == Scope::LinkThenAnnouncement ? Scope::Announcement : scope;
}

/// Returned by a handler, or by the choice of its record, when the reading ends at once: its
/// message is written and the program ends with status 78, without "error %d in: %s".
inline constexpr int kStatementStopsReading = -1;

/// Points `statement` at the record(s) `scope` selects and returns 0. Without them: after "You
/// must define a link first before you use <keyword>!" or "You must define a AnnAreaTag first
/// before you use <keyword>!" kStatementStopsReading, after "You must define a nodelist first
/// before you use <keyword>!" 1.
int selectScopeRecord(Scope scope, StatementContext& statement);
