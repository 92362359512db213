#pragma once
// The table of configuration keywords: for each statement its name, value kind, scope, handler,
// and what the manual says of it (value form, default, description).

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
/// As rowValueKindDiffersFromItsReader, for a row whose value kind does not say how its value is
/// written (rules of its own, an enumeration, an ignored value) and that names no value form.
void rowNeedsAValueForm();
/// As rowValueKindDiffersFromItsReader, for a row without a default or a description.
void rowNeedsADefaultAndADescription();

/// How a statement's value is written in the manual ("address", "on|off|secure"), where the value
/// kind alone does not say it.
struct ValueForm {
    const char* text;
};

/// The value form of a statement whose value is a secret (a password): programs that show the
/// configuration write "********" in its place unless asked for secrets, and the manual says so.
struct SecretValueForm {
    const char* text;
};

/// As rowValueKindDiffersFromItsReader, for a row whose value form names a password and that is
/// not marked secret (SecretValueForm), or one marked secret whose form names none.
void rowSecretDiffersFromItsValueForm();

/// True when `text` holds `word`, at compile time.
consteval bool textHolds(const char* text, const char* word) {
    for (const char* at = text; *at; ++at) {
        const char *t = at, *w = word;
        while (*w && *t == *w) ++t, ++w;
        if (!*w) return true;
    }
    return false;
}

/// One statement: lower-case name, value kind, scope (the record it works on, chosen before the
/// handler runs), handler (null: the statement is reported as unrecognized once its scope is
/// satisfied), and for the manual the value form (null: the value kind's), the default (what
/// holds when the statement is absent) and a one-line description; a row with a SecretValueForm
/// holds a secret.
struct KeywordEntry {
    consteval KeywordEntry(const char* name, ValueKind kind, Scope scope, StatementHandler handler,
                           const char* defaultValue, const char* description)
        : KeywordEntry(name, kind, scope, handler, nullptr, false, defaultValue, description) {}
    consteval KeywordEntry(const char* name, ValueKind kind, Scope scope, StatementHandler handler,
                           ValueForm valueForm, const char* defaultValue, const char* description)
        : KeywordEntry(name, kind, scope, handler, valueForm.text, false, defaultValue, description) {}
    consteval KeywordEntry(const char* name, ValueKind kind, Scope scope, StatementHandler handler,
                           SecretValueForm valueForm, const char* defaultValue, const char* description)
        : KeywordEntry(name, kind, scope, handler, valueForm.text, true, defaultValue, description) {}

    const char* name;
    ValueKind kind;
    Scope scope;
    StatementHandler handler;
    const char* valueForm;
    const char* defaultValue;
    const char* description;
    bool secret;  ///< the value is a secret: shown as "********" unless asked for

private:
    consteval KeywordEntry(const char* name, ValueKind kind, Scope scope, StatementHandler handler,
                           const char* valueForm, bool secret, const char* defaultValue,
                           const char* description)
        : name(name), kind(kind), scope(scope), handler(handler), valueForm(valueForm),
          defaultValue(defaultValue), description(description), secret(secret) {
        if (handler.readerKind && *handler.readerKind != kind) rowValueKindDiffersFromItsReader();
        if (handler.fieldScope && *handler.fieldScope != recordScope(scope))
            rowScopeDiffersFromItsFieldRecord();
        if (!valueForm &&
            (kind == ValueKind::OwnRules || kind == ValueKind::Enumeration || kind == ValueKind::Ignored))
            rowNeedsAValueForm();
        if (!defaultValue || !*defaultValue || !description || !*description)
            rowNeedsADefaultAndADescription();
        if ((valueForm && textHolds(valueForm, "password")) != secret) rowSecretDiffersFromItsValueForm();
    }
};

/// The whole table, in strictly ascending byte order of the names.
std::span<const KeywordEntry> keywordTable();

/// Looks up a lower-case keyword through a hash index of the table (the answer a binary search
/// over the ordered table gives).
const KeywordEntry* findKeyword(std::string_view lowerName);

/// As findKeyword for the keyword as written: A to Z count as a to z.
const KeywordEntry* findKeywordAsWritten(std::string_view keyword);

/// Checks that `table` is in strictly ascending order; writes the warning naming the first
/// offending name to standard error when it is not. Returns whether it is in order. (The shipped
/// table's order is checked when it is compiled.)
bool checkKeywordOrder(std::span<const KeywordEntry> table);

/// The entry named `lowerName` in `table`: binary search when `searchable`, else linear.
const KeywordEntry* lookupKeyword(std::span<const KeywordEntry> table, bool searchable,
                                  std::string_view lowerName);
