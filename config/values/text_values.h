#pragma once
// The text value kinds of the configuration: strings, directory paths and file names. Each reader
// returns 0 when it stored the value, else a code after its message (through reportLineError).
// A `slot` is the field of linkFieldsSet that remembers that the current link gave the value.

#include <optional>
#include <string>
#include <vector>

#include "config/statements/setting_value.h"
#include "config/statements/statement_context.h"
#include "config/statements/value_kind.h"

/// The directory separator that path values end in.
inline constexpr char kDirSeparator = '/';

/// A text field as it stands; a statement gives it as its whole value.
SettingValue viewStringValue(const std::optional<std::string>& field);
/// A text field that a statement gives between double quotes where they are needed to keep it.
SettingValue viewQuotedStringValue(const std::optional<std::string>& field);
/// A list of texts, one statement each.
SettingValue viewStringListValue(const std::vector<std::string>& list);
/// A directory (with its trailing separator) or "passthrough", given as it stands.
SettingValue viewPathValue(const std::optional<std::string>& field);
/// A message base directory: as viewPathValue, but one without its trailing separator cannot be
/// given again (the separator it lacks was decided by the variables of its load).
SettingValue viewMsgBasePathValue(const std::optional<std::string>& field);
/// A file name, given between double quotes when it holds blanks.
SettingValue viewFileValue(const std::optional<std::string>& field);

/// Stores a copy of the whole value, replacing an earlier one; 1 when the value is absent.
int readStringValue(const KeywordValue& statement, std::optional<std::string>& field);
template <> struct ReaderKind<readStringValue> : Reads<ValueKind::String, viewStringValue> {};

/// As readStringValue, removing one pair of double quotes that surrounds the whole value.
int readQuotedStringValue(const KeywordValue& statement, std::optional<std::string>& field);
template <> struct ReaderKind<readQuotedStringValue>
    : Reads<ValueKind::QuotedString, viewQuotedStringValue> {};

/// Appends a copy of the whole value to `list`; 1 when the value is absent.
int addStringValue(const KeywordValue& statement, std::vector<std::string>& list);
template <> struct ReaderKind<addStringValue>
    : Reads<ValueKind::String, viewStringListValue, false> {};

/// Stores a directory with one trailing separator; 1 when given twice, absent or not existing.
int readPathValue(const KeywordValue& statement, std::optional<std::string>& field,
                  std::optional<std::string>* slot = nullptr);
template <> struct ReaderKind<readPathValue> : Reads<ValueKind::Path, viewPathValue> {};

/// As readPathValue, but the word "passthrough" is stored as written and not checked.
int readPassthroughPathValue(const KeywordValue& statement, std::optional<std::string>& field,
                             std::optional<std::string>* slot = nullptr);
template <> struct ReaderKind<readPassthroughPathValue>
    : Reads<ValueKind::PassthroughPath, viewPathValue> {};

/// As readPassthroughPathValue, checking the directory after substituting variables in it.
int readMsgBasePathValue(const KeywordValue& statement, std::optional<std::string>& field,
                         std::optional<std::string>* slot = nullptr);
template <> struct ReaderKind<readMsgBasePathValue>
    : Reads<ValueKind::MsgBasePath, viewMsgBasePathValue> {};

/// Stores a directory with one trailing separator without checking that it exists.
int readBoxPathValue(const KeywordValue& statement, std::optional<std::string>& field,
                     std::optional<std::string>* slot = nullptr);
template <> struct ReaderKind<readBoxPathValue> : Reads<ValueKind::BoxPath, viewPathValue> {};

/// Stores the name of an existing regular file (a quoted name or the first word); 1 when given
/// twice or absent, 2 when no such file exists.
int readFileValue(const KeywordValue& statement, std::optional<std::string>& field,
                  std::optional<std::string>* slot = nullptr);
template <> struct ReaderKind<readFileValue> : Reads<ValueKind::File, viewFileValue> {};

/// `text` without the pair of double quotes that surrounds it whole, if it has one (a lone
/// quote stays).
std::string withoutSurroundingQuotes(std::string text);
/// Removes from `text` the pair of double quotes that surrounds it whole, if it has one.
void stripSurroundingQuotes(std::string& text);

/// Reports "Line N: There is a parameter missing after <keyword>!" directly on standard output.
void reportStringMissing(const KeywordValue& statement);
