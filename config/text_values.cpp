/*
 * Reads string, path and file values into optional fields, reporting at the current configuration
 * line when a value is absent or wrong. The path and file readers take an optional slot that
 * records what the link's own statements set. With refuseDuplicate, this lets one own statement
 * replace a value inherited from the link defaults while refusing a second one.
 */
#include "config/text_values.h"

#include <cstdio>

#include "config/preprocessor.h"
#include "config/statement_line.h"
#include "helpers/file_helpers.h"
#include "helpers/text.h"

namespace {

// A field may be given once; a value inherited from the link defaults (slot not set) may be
// replaced once by the link's own statement.
bool refuseDuplicate(std::optional<std::string>& field, std::optional<std::string>* slot,
                     const char* message) {
    // Example: the defaults gave a path and the link copied it with the slot empty; the link's own
    // statement resets it here and remember fills the slot, so a second statement is refused.
    if (!field) return false;
    if (!slot || *slot) {
        reportLineError("%s", message);
        return true;
    }
    field.reset();
    return false;
}

bool refuseMissingPath(const StatementValue& value) {
    if (value) return false;
    reportLineError("There is a path missing after %s!", keywordAsWritten().c_str());
    return true;
}

std::string withOneSeparator(std::string path) {
    // Only one trailing separator is dropped, so a path ending in two keeps both, and one ending
    // in none gets one.
    if (!path.empty() && path.back() == kDirSeparator) path.pop_back();
    path += kDirSeparator;
    return path;
}

void remember(std::optional<std::string>* slot, const std::optional<std::string>& stored) {
    if (slot) *slot = stored;
}

bool isPassthrough(const std::string& value) { return caseCompare(value, "passthrough") == 0; }

int checkDirectory(const std::string& path) {
    if (dirExists(path)) return 0;
    reportLineError("Path %s not found!", path.c_str());
    return 1;
}

}  // namespace

// Printed directly to standard output with the current line number rather than through
// reportLineError.
void reportStringMissing() {
    std::printf("Line %d: There is a parameter missing after %s!\n", currentConfigLine(),
                keywordAsWritten().c_str());
}

int readStringValue(const StatementValue& value, std::optional<std::string>& field) {
    if (!value) {
        reportStringMissing();
        return 1;
    }
    field = *value;
    return 0;
}

int readQuotedStringValue(const StatementValue& value, std::optional<std::string>& field) {
    int code = readStringValue(value, field);
    // One pair of quotes is stripped only when both ends have one; a lone quote, size 1, stays.
    if (code == 0 && field->size() >= 2 && field->front() == '"' && field->back() == '"')
        *field = field->substr(1, field->size() - 2);
    return code;
}

int readPathValue(const StatementValue& value, std::optional<std::string>& field,
                  std::optional<std::string>* slot) {
    if (refuseDuplicate(field, slot, "Duplicate path!") || refuseMissingPath(value)) return 1;
    field = withOneSeparator(*value);
    remember(slot, field);
    // The field and slot keep the path even when this check fails and 1 is returned.
    return checkDirectory(*field);
}

int readPassthroughPathValue(const StatementValue& value, std::optional<std::string>& field,
                             std::optional<std::string>* slot) {
    // "passthrough", in any case, is stored as written, with no separator added and no directory
    // checked.
    if (value && isPassthrough(*value)) {
        if (refuseDuplicate(field, slot, "Duplicate path!")) return 1;
        field = *value;
        remember(slot, field);
        return 0;
    }
    return readPathValue(value, field, slot);
}

int readMsgBasePathValue(const StatementValue& value, std::optional<std::string>& field,
                         std::optional<std::string>* slot) {
    if (refuseDuplicate(field, slot, "Duplicate path!") || refuseMissingPath(value)) return 1;
    if (isPassthrough(*value)) {
        field = *value;
        remember(slot, field);
        return 0;
    }
    // The value is stored as written; only its existence is checked with variables substituted.
    std::string expanded = substituteVariables(*value);
    // A value without a trailing separator gets one both in the stored text and in the expanded
    // text that is checked.
    if (!expanded.empty() && expanded.back() == kDirSeparator) {
        field = *value;
    } else {
        field = *value + kDirSeparator;
        expanded += kDirSeparator;
    }
    remember(slot, field);
    return checkDirectory(expanded);
}

int readBoxPathValue(const StatementValue& value, std::optional<std::string>& field,
                     std::optional<std::string>* slot) {
    // Unlike readPathValue, the directory's existence is not checked.
    if (refuseDuplicate(field, slot, "Duplicate path!") || refuseMissingPath(value)) return 1;
    field = withOneSeparator(*value);
    remember(slot, field);
    return 0;
}

int readFileValue(const StatementValue& value, std::optional<std::string>& field,
                  std::optional<std::string>* slot) {
    if (refuseDuplicate(field, slot, "Duplicate file name!")) return 1;
    if (!value) {
        reportParameterMissing();
        return 1;
    }
    std::string name;
    // A quoted name runs to the next quote, or to the end when unclosed: "\"my file\" x" gives "my
    // file". An unquoted one stops at the first blank or tab.
    if (!value->empty() && (*value)[0] == '"') {
        std::size_t close = value->find('"', 1);
        name = value->substr(1, close == std::string::npos ? std::string::npos : close - 1);
    } else {
        name = value->substr(0, value->find_first_of(" \t"));
    }
    if (!fileExists(name)) {
        reportLineError("File not found or no permission: %s!", name.c_str());
        // The field is left unset, or reset when it was inherited.
        return 2;
    }
    field = name;
    remember(slot, field);
    return 0;
}

int addStringValue(const StatementValue& value, std::vector<std::string>& list) {
    if (!value) {
        reportStringMissing();
        return 1;
    }
    // Each statement appends one entry, and repeated values are kept.
    list.push_back(*value);
    return 0;
}
