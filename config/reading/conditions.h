#pragma once
// The expressions of `if` and `elseif`.

#include <string>

/// The truth of an `if`/`elseif` expression: [not] left (==|!=|=~|!~) right. A text without an
/// operator is reported on standard error, sets errorSeen and counts as true (false after not).
bool evaluateCondition(std::string text);
