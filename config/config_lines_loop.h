#pragma once
// The statement loop of configuration loading: every logical line of the open reader is
// trimmed, cut at its comment and dispatched into the record.

#include "config/config_record.h"

/// Dispatches every remaining line of the open configuration reader into `config`, then refuses
/// the configuration (refuseConfig) when any error was seen.
void readConfigLines(ConfigRecord& config);

/// Prepares one line as read for dispatching: leading blanks, tabs and 0xFE bytes and trailing
/// white space removed, the comment cut, a leading "~" replaced by HOME; empty when nothing is left.
std::string prepareConfigLine(const std::string& line);

/// Writes "Please correct above error(s) first!" to standard output and ends the program with 78.
[[noreturn]] void refuseConfig();
