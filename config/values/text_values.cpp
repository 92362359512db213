/*
 * Reads and shows the configuration's text values. Each reader checks one statement's value,
 * reports a problem through reportLineError (or on standard output for an absent string), and
 * stores into an optional field. Each view turns a stored field back into the text a statement
 * would give, and marks it not writable when that text could read back differently. The directory
 * readers share one order: refuse a duplicate, refuse an absent value, normalise, record the
 * result in the optional link slot, and only then check the file system. So a directory that does
 * not exist is still stored and remembered while the reader returns 1.
 */
#include "config/values/text_values.h"

#include <cstdio>

#include "helpers/file_helpers.h"
#include "helpers/text.h"

namespace {

// Part of the output format, its own prefix without the file name included: keep it as it is.
constexpr char kStringMissing[] = "Line %d: There is a parameter missing after %s!\n";

// A field may be given once; a value inherited from the link defaults (slot not set) may be
// replaced once by the link's own statement.
bool refuseDuplicate(const KeywordValue& statement, std::optional<std::string>& field,
                     std::optional<std::string>* slot, const char* message) {
    if (!field) return false;
    // Without a slot, any earlier value is a duplicate. With one, a slot already set means this
    // link's own statement gave the value, so a second is refused. Only a value present in the
    // field but unset in the slot (inherited from the defaults) is cleared here so the new
    // statement can replace it.
    if (!slot || *slot) {
        reportLineError(statement.reading, "%s", message);
        return true;
    }
    field.reset();
    return false;
}

bool refuseMissingPath(const KeywordValue& statement) {
    if (statement.value) return false;
    reportLineError(statement.reading, "There is a path missing after %s!",
                    statement.keyword.c_str());
    return true;
}

// Example: "/a/b" and "/a/b/" both become "/a/b/", and an empty path becomes "/". Only one
// separator is removed first, so "/a//" stays "/a//".
std::string withOneSeparator(std::string path) {
    if (!path.empty() && path.back() == kDirSeparator) path.pop_back();
    path += kDirSeparator;
    return path;
}

// A null slot means the caller tracks no link. Otherwise the slot gets the stored value, which
// marks it set for the duplicate check.
void remember(std::optional<std::string>* slot, const std::optional<std::string>& stored) {
    if (slot) *slot = stored;
}

bool isPassthrough(const std::string& value) { return caseCompare(value, "passthrough") == 0; }

int checkDirectory(const KeywordValue& statement, const std::string& path) {
    if (dirExists(path)) return 0;
    reportLineError(statement.reading, "Path %s not found!", path.c_str());
    return 1;
}

}  // namespace

SettingValue viewStringValue(const std::optional<std::string>& field) {
    if (!field) return absentSetting();
    return textSetting(*field, *field);
}

SettingValue viewQuotedStringValue(const std::optional<std::string>& field) {
    if (!field) return absentSetting();
    const std::string& text = *field;
    // Quotes keep what the statement would lose: white space at either end (the line is trimmed
    // and the value starts after its blanks), the whole (a value is never empty), and a pair of
    // quotes around it (which the reader removes).
    bool quoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
    // Example: "  x" is shown as "\"  x\"", and "\"a\"" as "\"\"a\"\"", which
    // readQuotedStringValue strips back to "\"a\"".
    bool needsQuotes = text.empty() || quoted || isWhite(text.front()) || isWhite(text.back());
    return textSetting(text, needsQuotes ? '"' + text + '"' : text);
}

SettingValue viewStringListValue(const std::vector<std::string>& list) {
    return listSetting(list, std::nullopt);
}

SettingValue viewPathValue(const std::optional<std::string>& field) {
    if (!field) return absentSetting();
    return textSetting(*field, *field);
}

SettingValue viewMsgBasePathValue(const std::optional<std::string>& field) {
    SettingValue value = viewPathValue(field);
    // A non-passthrough value without a trailing separator was stored as written because its
    // expansion already ended in one, so writing it back could read differently under other
    // variables.
    if (field && !isPassthrough(*field) && (field->empty() || field->back() != kDirSeparator))
        value.writable = false;
    return value;
}

SettingValue viewFileValue(const std::optional<std::string>& field) {
    if (!field) return absentSetting();
    const std::string& name = *field;
    bool blank = name.find_first_of(" \t") != std::string::npos;
    SettingValue value = textSetting(name, blank ? '"' + name + '"' : name);
    // A name read from a quoted value holds no quote; one read as a word holds no blank.
    if (blank && name.find('"') != std::string::npos) value.writable = false;
    return value;
}

void reportStringMissing(const KeywordValue& statement) {
    // Printed directly on standard output, not through reportLineError.
    std::printf(kStringMissing, statement.reading.lineCount, statement.keyword.c_str());
}

int readStringValue(const KeywordValue& statement, std::optional<std::string>& field) {
    const StatementValue& value = statement.value;
    if (!value) {
        reportStringMissing(statement);
        return 1;
    }
    // No duplicate check: a later statement silently replaces the earlier value.
    field = *value;
    return 0;
}

void stripSurroundingQuotes(std::string& text) {
    // The size test keeps a lone quote: "\"" stays as it is.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
}

std::string withoutSurroundingQuotes(std::string text) {
    stripSurroundingQuotes(text);
    return text;
}

int readQuotedStringValue(const KeywordValue& statement, std::optional<std::string>& field) {
    int code = readStringValue(statement, field);
    // Strips only after a successful read, since the field may be absent otherwise.
    if (code == 0) stripSurroundingQuotes(*field);
    return code;
}

int readPathValue(const KeywordValue& statement, std::optional<std::string>& field,
                  std::optional<std::string>* slot) {
    const StatementValue& value = statement.value;
    // The duplicate test runs first. When it clears an inherited value and the value then turns
    // out absent, the field is left empty.
    if (refuseDuplicate(statement, field, slot, "Duplicate path!") || refuseMissingPath(statement))
        return 1;
    // Dereferencing is sound here because refuseMissingPath returned false.
    field = withOneSeparator(*value);
    remember(slot, field);
    return checkDirectory(statement, *field);
}

int readPassthroughPathValue(const KeywordValue& statement, std::optional<std::string>& field,
                             std::optional<std::string>* slot) {
    const StatementValue& value = statement.value;
    // The passthrough word skips both the trailing separator and the directory check.
    if (value && isPassthrough(*value)) {
        if (refuseDuplicate(statement, field, slot, "Duplicate path!")) return 1;
        field = *value;
        remember(slot, field);
        return 0;
    }
    return readPathValue(statement, field, slot);
}

int readMsgBasePathValue(const KeywordValue& statement, std::optional<std::string>& field,
                         std::optional<std::string>* slot) {
    const StatementValue& value = statement.value;
    if (refuseDuplicate(statement, field, slot, "Duplicate path!") || refuseMissingPath(statement))
        return 1;
    if (isPassthrough(*value)) {
        field = *value;
        remember(slot, field);
        return 0;
    }
    // The value is stored as written; only its existence is checked with variables substituted.
    std::string expanded = expandLine(statement.reading, *value);
    // When the expansion stopped the reading, this returns 0 with nothing new stored, leaving the
    // field as it was or as the duplicate check cleared it.
    if (statement.reading.stopped) return 0;
    // Example: "[B]" expanding to "/m/" is stored as "[B]" and "/m/" is checked. If "[B]" expands
    // to "/m", "[B]/" is stored and "/m/" is checked.
    if (!expanded.empty() && expanded.back() == kDirSeparator) {
        field = *value;
    } else {
        field = *value + kDirSeparator;
        expanded += kDirSeparator;
    }
    remember(slot, field);
    return checkDirectory(statement, expanded);
}

int readBoxPathValue(const KeywordValue& statement, std::optional<std::string>& field,
                     std::optional<std::string>* slot) {
    const StatementValue& value = statement.value;
    if (refuseDuplicate(statement, field, slot, "Duplicate path!") || refuseMissingPath(statement))
        return 1;
    // Unlike readPathValue, the directory's existence is never checked.
    field = withOneSeparator(*value);
    remember(slot, field);
    return 0;
}

int readFileValue(const KeywordValue& statement, std::optional<std::string>& field,
                  std::optional<std::string>* slot) {
    const StatementValue& value = statement.value;
    if (refuseDuplicate(statement, field, slot, "Duplicate file name!")) return 1;
    if (!value) {
        reportParameterMissing(statement);
        return 1;
    }
    std::string name = WordCursor(*value).nextQuoted().value_or("");
    if (!fileExists(name)) {
        reportLineError(statement.reading, "File not found or no permission: %s!", name.c_str());
        // Returns 2, unlike the other failures, and neither the field nor the slot is set.
        return 2;
    }
    field = name;
    remember(slot, field);
    return 0;
}

int addStringValue(const KeywordValue& statement, std::vector<std::string>& list) {
    const StatementValue& value = statement.value;
    if (!value) {
        reportStringMissing(statement);
        return 1;
    }
    // Each statement appends one entry, and duplicates are kept.
    list.push_back(*value);
    return 0;
}
