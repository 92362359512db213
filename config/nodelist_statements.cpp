/*
 * Nodelist statement handlers that take the value and the configuration directly. `nodelist`
 * appends a definition. Each follow-up statement changes the latest one, which latestNodelist
 * finds. When no nodelist exists, latestNodelist reports the error, and the follow-up handler then
 * returns 1 without reading its value.
 */
#include "config/nodelist_statements.h"

#include <cstdint>
#include <limits>

#include "config/config_record.h"
#include "config/number_values.h"
#include "config/preprocessor.h"
#include "config/statement_line.h"
#include "config/text_values.h"
#include "helpers/text.h"

namespace {

// The definition the follow-up statements change; nullptr after the report when there is none.
NodelistDef* latestNodelist(ConfigRecord& config) {
    if (config.nodelists.empty()) {
        reportLineError("You must define a nodelist first before you use %s!",
                        keywordAsWritten().c_str());
        return nullptr;
    }
    // The latest definition is the last one appended.
    return &config.nodelists.back();
}

}  // namespace

int handleNodelistStatement(const StatementValue& value, ConfigRecord& config) {
    // A definition always has a name: an empty value (blanks from a variable) counts as none.
    if (!value || value->empty()) {
        reportLineError("There is a name missing after %s!", keywordAsWritten().c_str());
        return 1;
    }
    NodelistDef def;
    def.name = *value;
    config.nodelists.push_back(std::move(def));
    return 0;
}

int handleDiffUpdateStatement(const StatementValue& value, ConfigRecord& config) {
    NodelistDef* def = latestNodelist(config);
    // When no nodelist exists, the handler returns 1 and readStringValue is never called, so the
    // value is not checked.
    return def ? readStringValue(value, def->diffUpdateStem) : 1;
}

int handleFullUpdateStatement(const StatementValue& value, ConfigRecord& config) {
    NodelistDef* def = latestNodelist(config);
    // The same rule as diffupdate, for the full-update stem.
    return def ? readStringValue(value, def->fullUpdateStem) : 1;
}

int handleDefaultZoneStatement(const StatementValue& value, ConfigRecord& config) {
    NodelistDef* def = latestNodelist(config);
    // The definition is checked before the value is read, so a bad count with no nodelist reports
    // only the missing definition.
    if (!def) return 1;
    std::uint32_t zone = 0;
    int code = readCountValue(value, zone);
    if (code == 0) {
        // The zone is a signed 32-bit number that is never negative.
        constexpr std::uint32_t kMax = std::numeric_limits<std::int32_t>::max();
        // For example, 3000000000 is clamped to 2147483647.
        def->defaultZone = static_cast<int>(zone > kMax ? kMax : zone);
    }
    return code;
}

int handleNodelistFormatStatement(const StatementValue& value, ConfigRecord& config) {
    NodelistDef* def = latestNodelist(config);
    if (!def) return 1;
    // With neither a nodelist nor a value, only the nodelist message appears, because that check
    // comes first.
    if (!value) {
        reportLineError("There are parameters missing after %s!", keywordAsWritten().c_str());
        return 1;
    }
    std::string word = *value;
    // strLower makes the format word case-insensitive.
    strLower(word);
    if (word == "fts5000" || word == "standard") def->format = 0;
    else if (word == "points24") def->format = 1;
    else if (word == "points4d") def->format = 2;
    else return 2;
    return 0;
}
