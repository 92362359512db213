/*
 * Handles the nodelist statements. `nodelist` appends a new named definition, and `defaultzone`
 * and `nodelistformat` change the definition in statement.nodelist. Each returns 0 when it
 * succeeds, 1 after a report when the value is missing, or, for `defaultzone`, the count reader's
 * own code.
 */
#include "config/handlers/nodelist_statements.h"

#include <cstdint>
#include <limits>

#include "config/values/number_values.h"
#include "helpers/text.h"

int handleNodelistStatement(StatementContext& statement) {
    // A definition always has a name: an empty value (blanks from a variable) counts as none.
    if (!statement.value || statement.value->empty()) {
        reportLineError(statement.reading, "There is a name missing after %s!",
                        statement.keyword.c_str());
        return 1;
    }
    NodelistDef def;
    def.name = *statement.value;
    statement.config.nodelists.push_back(std::move(def));
    return 0;
}

int handleDefaultZoneStatement(StatementContext& statement) {
    std::uint32_t zone = 0;
    int code = readCountValue(statement, zone);
    if (code == 0) {
        // The zone is a signed 32-bit number that is never negative.
        constexpr std::uint32_t kMax = std::numeric_limits<std::int32_t>::max();
        // For example, a count of 3000000000 exceeds 2147483647 and is stored as 2147483647.
        statement.nodelist->defaultZone = static_cast<int>(zone > kMax ? kMax : zone);
    }
    return code;
}

int handleNodelistFormatStatement(StatementContext& statement) {
    if (!statement.value) {
        reportLineError(statement.reading, "There are parameters missing after %s!",
                        statement.keyword.c_str());
        return 1;
    }
    std::string word = *statement.value;
    // strLower makes the format word case-insensitive, so "Points24" selects format 1.
    strLower(word);
    NodelistDef& def = *statement.nodelist;
    if (word == "fts5000" || word == "standard") def.format = 0;
    else if (word == "points24") def.format = 1;
    else if (word == "points4d") def.format = 2;
    else return 2;
    return 0;
}
