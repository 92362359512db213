#pragma once
// A statement's handler as the keyword table holds it.

#include <cstddef>
#include <optional>

#include "config/statements/setting_value.h"
#include "config/statements/statement_context.h"
#include "config/statements/statement_scope.h"
#include "config/statements/value_kind.h"

/// Handles one statement: 0 when its value was stored; a positive code after its message (the
/// dispatcher then reports "error %d in: %s"); or kStatementStopsReading.
using StatementFunction = int (*)(StatementContext& statement);

/// The records a statement of each scope works on, as a program that shows a record points at
/// them; only the one of the handler's scope is read.
struct SettingRecords {
    const ConfigRecord* config = nullptr;
    const LinkRecord* link = nullptr;
    const AnnounceDef* announce = nullptr;
    const NodelistDef* nodelist = nullptr;
};

/// The value that a bound handler's field(s) hold in the records given.
using SettingView = SettingValue (*)(const SettingRecords& records);

/// A table row's handler: a function with rules of its own, or one that binds a value reader to
/// a field (reader_binding.h), which also tells the reader's kind and the scope of the field's
/// record so that the table can check its rows against them, and shows the field's value again.
/// Null for a statement without one.
struct StatementHandler {
    constexpr StatementHandler() = default;
    constexpr StatementHandler(std::nullptr_t) {}
    constexpr StatementHandler(StatementFunction function) : run(function) {}
    constexpr StatementHandler(StatementFunction function, ValueKind kind, Scope scope,
                               SettingView view, bool replaces)
        : run(function), readerKind(kind), fieldScope(scope), view(view), replaces(replaces) {}

    constexpr bool operator==(std::nullptr_t) const { return run == nullptr; }

    StatementFunction run = nullptr;
    std::optional<ValueKind> readerKind;  ///< the kind of the bound reader
    std::optional<Scope> fieldScope;      ///< the scope whose record holds the bound field(s)
    SettingView view = nullptr;           ///< the bound field(s)' value; null for rules of its own
    /// The bound reader sets its field(s) whole, whatever they held (ReaderKind::replaces).
    bool replaces = false;
};
