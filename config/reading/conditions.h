#pragma once
// The expressions of `if` and `elseif`.

#include <string>

#include "config/reading/reading_context.h"

/// The truth of an `if`/`elseif` expression: [not] left (==|!=|=~|!~) right. A text without an
/// operator is reported on standard error (at the file and line of `reading`), sets its errorSeen
/// and counts as true (false after not).
bool evaluateCondition(ReadingContext& reading, std::string text);
