/*
 * Reads a route statement one word at a time into a RouteRecord that collects flavour, via, target
 * and pattern. Words are sorted into these parts by what they match. Each further pattern saves
 * the record so far and continues with a copy. The records are appended to config.routes only
 * after all words are read, so the reading never sees partial results.
 */
#include "config/handlers/route_statements.h"

#include <string_view>

#include "config/record/lookups.h"
#include "config/values/enum_values.h"
#include "helpers/text.h"

namespace {

struct ViaWord {
    const char* word;
    std::int32_t code;
};

// The spellings with and without a hyphen share one code.
constexpr ViaWord kVias[] = {{"host", 1},    {"hub", 2},      {"boss", 3},    {"noroute", 4},
                             {"no-route", 4}, {"nopack", 5}, {"no-pack", 5}};

std::optional<std::int32_t> viaCode(std::string_view lowerWord) {
    for (const ViaWord& via : kVias)
        if (lowerWord == via.word) return via.code;
    return std::nullopt;
}

// A word counts as an address when it begins with a digit, '*' or '?'.
bool isAddressWord(const std::string& word) {
    return isDigit(word[0]) || word[0] == '*' || word[0] == '?';
}

}  // namespace

int readRouteStatement(StatementContext& statement, RouteKind kind) {
    if (!statement.value) {
        reportParameterMissing(statement);
        return 1;
    }
    int code = 0;
    std::vector<RouteRecord> routes;  // one per pattern
    RouteRecord current;
    current.routeKind = kind;
    while (std::optional<std::string> word = statement.words.next()) {
        std::string lower = *word;
        strLower(lower);
        // Flavour is tested first, then via, then address form; a word that names a flavour is
        // never taken as an address.
        if (std::optional<std::int32_t> flavour = flavourCode(lower)) {
            current.flavour = *flavour;
        } else if (std::optional<std::int32_t> via = viaCode(lower)) {
            current.routeVia = *via;
        } else if (!isAddressWord(*word)) {
            continue;  // any other word is passed over
        } else if (!current.target && current.routeVia == 0) {
            // Until a target is found (or a via makes one needless) each address is the target.
            current.target = linkByAddressText(statement.config, *word);
            current.targetText = *word;
            if (!current.target) {
                reportLineError(statement.reading, "Link %s not found in Route statement!",
                                word->c_str());
                // The statement goes on after the failed lookup, so its patterns are still added
                // and the 2 is returned at the end.
                code = 2;
            }
        } else {
            // A further pattern starts a copy of the record so far; later words change the copy.
            if (current.pattern) routes.push_back(current);
            current.pattern = *word;
            if (word->find_first_of(".*") == std::string::npos) *current.pattern += ".0";
        }
    }
    // Only records with a pattern are kept, so a statement with a target but no pattern adds no
    // route.
    if (current.pattern) routes.push_back(std::move(current));
    for (RouteRecord& route : routes) statement.config.routes.push_back(std::move(route));
    return code;
}
