#pragma once
// The list value kinds of the configuration: directory lists, log level sets, group lists and
// message attribute flags. Each reader returns 0 when it stored the value, else a code.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/statements/setting_value.h"
#include "config/statements/statement_context.h"
#include "config/statements/value_kind.h"

/// A list of directories, one statement each.
SettingValue viewPathListValue(const std::vector<std::string>& list);
/// A set of log levels (an empty set is given as "-").
SettingValue viewLogLevelsValue(const std::optional<std::string>& field);
/// A list of groups, given separated by commas.
SettingValue viewGroupListValue(const std::vector<std::string>& list);
/// Message attributes and flags, given by their names ("pvt k/s loc NPD").
SettingValue viewAttributeFlagsValue(const std::int32_t& attributes,
                                     const std::optional<std::string>& flags);

/// Appends a directory with one trailing separator; 1 (nothing appended) when it is absent or
/// does not exist.
int addPathListValue(const KeywordValue& statement, std::vector<std::string>& list);
template <> struct ReaderKind<addPathListValue>
    : Reads<ValueKind::PathList, viewPathListValue, false> {};

/// Stores the digits and letters the value names (ranges such as 1-5 spelled out), ordered
/// digits, upper-case, lower-case.
int readLogLevelsValue(const KeywordValue& statement, std::optional<std::string>& field);
template <> struct ReaderKind<readLogLevelsValue> : Reads<ValueKind::LogLevels, viewLogLevelsValue> {};

/// Replaces `list` with the words of the value split at blanks, tabs and commas.
int readGroupListValue(const KeywordValue& statement, std::vector<std::string>& list);
template <> struct ReaderKind<readGroupListValue> : Reads<ValueKind::GroupList, viewGroupListValue> {};

/// Sets the message attribute bits and the flag names (KFS, TFS, DIR, IMM, CFM, NPD) the value
/// names; 2 after "Unknown flag" for any other word.
int readAttributeFlagsValue(const KeywordValue& statement, std::int32_t& attributes,
                            std::optional<std::string>& flags);
template <> struct ReaderKind<readAttributeFlagsValue>
    : Reads<ValueKind::AttributeFlags, viewAttributeFlagsValue> {};
