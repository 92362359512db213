#pragma once
// The statement loop of configuration loading: every logical line of an open reader is
// trimmed, cut at its comment and dispatched into the record.

#include <string>
#include <string_view>

#include "config/reading/config_reader.h"
#include "config/record/config_record.h"

class StatementObserver;

/// The exit status of a program whose configuration file could not be found.
inline constexpr int kNoConfigStatus = 69;

/// The exit status of a program whose configuration has errors (its messages are written).
inline constexpr int kConfigErrorStatus = 78;

/// Dispatches every remaining line of the open `reader` into `config`, telling `observer` (when
/// set) of each statement. Returns 0 when every statement was stored; otherwise, after the
/// messages (ending with "Please correct above error(s) first!" when lines were faulty), the
/// status the program must end with (78).
int readConfigLines(ConfigReader& reader, ConfigRecord& config,
                    StatementObserver* observer = nullptr);

/// Prepares one line as read for dispatching: leading blanks, tabs and 0xFE bytes and trailing
/// white space removed, the comment (by `commentChar`) cut, a leading "~" replaced by HOME;
/// empty when nothing is left. The result is a part of `line`, or of `homeLine` when HOME was
/// put in.
std::string_view prepareConfigLine(std::string_view line, char commentChar, std::string& homeLine);

/// Writes "Please correct above error(s) first!" to standard output; returns 78.
int refuseConfig();
