#pragma once
// The signature shared by every configuration statement handler.

#include <optional>
#include <string>

struct ConfigRecord;

/// The value of a statement: the text after the keyword, absent when nothing follows it.
using StatementValue = std::optional<std::string>;

/// Stores one statement's value in the record; 0 on success, else the code of the failure.
using StatementHandler = int (*)(const StatementValue& value, ConfigRecord& config);

/// Returned by a handler whose statement this build does not handle (yet): the dispatcher then
/// reports the line as unrecognized.
inline constexpr int kStatementNotHandled = -1;
