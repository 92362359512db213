#pragma once
// The table of configuration keywords: for each statement its name, id, value kind, scope and
// handler.

#include <cstddef>
#include <span>
#include <string_view>

#include "config/statements/statement_handler.h"

/// Called, never defined, by a KeywordEntry built at compile time from a row that contradicts
/// its handler: the build fails at that row.
void rowValueKindDiffersFromItsReader();
/// As rowValueKindDiffersFromItsReader, for a row whose scope selects another record than the
/// one that holds the field its handler reads into.
void rowScopeDiffersFromItsFieldRecord();

/// One statement: lower-case name, id (the handlers' own numbering), value kind, scope (the
/// record it works on, chosen before the handler runs) and handler (null: the statement is
/// reported as unrecognized once its scope is satisfied).
struct KeywordEntry {
    consteval KeywordEntry(const char* name, int id, ValueKind kind, Scope scope,
                           StatementHandler handler)
        : name(name), id(id), kind(kind), scope(scope), handler(handler) {
        if (handler.readerKind && *handler.readerKind != kind) rowValueKindDiffersFromItsReader();
        if (handler.fieldScope && *handler.fieldScope != recordScope(scope))
            rowScopeDiffersFromItsFieldRecord();
    }

    const char* name;
    int id;
    ValueKind kind;
    Scope scope;
    StatementHandler handler;
};

/// The whole table, in strictly ascending byte order of the names.
std::span<const KeywordEntry> keywordTable();

/// Looks up a lower-case keyword (binary search when the table is in order, else a linear scan);
/// the first call checks the order and warns once on standard error when it is broken.
const KeywordEntry* findKeyword(std::string_view lowerName);

/// Checks that `table` is in strictly ascending order; writes the warning naming the first
/// offending name to standard error when it is not. Returns whether it is in order.
bool checkKeywordOrder(std::span<const KeywordEntry> table);

/// The entry named `lowerName` in `table`: binary search when `searchable`, else linear.
const KeywordEntry* lookupKeyword(std::span<const KeywordEntry> table, bool searchable,
                                  std::string_view lowerName);
