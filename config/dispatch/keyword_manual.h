#pragma once
// The statement list of meshrc(5), made from the keyword table.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config/dispatch/keyword_table.h"

/// The lines between which meshrc(5) holds the generated statement list.
inline constexpr std::string_view kStatementListBegin = ".\\\" statements: begin\n";
inline constexpr std::string_view kStatementListEnd = ".\\\" statements: end\n";

/// What the manual and `meshconfig describe` say of a statement whose value is a secret.
inline constexpr std::string_view kSecretNote =
    "A secret: meshconfig shows its value as ******** unless given --show-secrets.";

/// How a row's value is written in the manual: its own value form, else its value kind's ("" for
/// a statement without a value or without a handler).
std::string_view valueFormOf(const KeywordEntry& entry);

/// The roff text of the statement list: for each row, in table order, its keyword and value form,
/// its description and its default.
std::string renderStatementList(std::span<const KeywordEntry> table);

/// The text between the two marker lines of `page`, or none when they are missing or out of order.
std::optional<std::string> statementListOf(std::string_view page);

/// `page` with the text between its marker lines replaced by `list`; none without the markers.
std::optional<std::string> withStatementList(std::string_view page, std::string_view list);
