#pragma once
// The table of configuration keywords: for each statement its name, id, value kind and handler.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "config/statement_handler.h"

/// How a statement's value is read (the rules of each kind are in the value readers).
enum class ValueKind {
    String, QuotedString, Path, PassthroughPath, MsgBasePath, BoxPath, PathList, File,
    Boolean, Decimal, Count, Octal, Mode, Version, Address, LogLevels, GroupList,
    AttributeFlags, SeenByList, Duration, Enumeration,
    OwnRules,  ///< a statement with rules of its own (several words, sub-records)
    Ignored,   ///< accepted, value ignored
    None,      ///< in the table but without a handler: treated as an unknown keyword
};

/// One statement: lower-case name, id (the handlers' own numbering), value kind, handler.
struct KeywordEntry {
    const char* name;
    int id;
    ValueKind kind;
    StatementHandler handler;  ///< nullptr when the statement has no handler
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
