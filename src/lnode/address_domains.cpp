/*
 * Picks a domain out of each `address` statement that succeeded: a zone of one to five digits
 * before the first colon, then the text after the '@' up to the first blank or tab.
 */
#include "src/lnode/address_domains.h"

#include <string_view>

void AddressDomains::statementEnded(const StatementContext& statement, const KeywordEntry& entry, int code) {
    if (code != 0 || std::string_view(entry.name) != "address" || !statement.value) return;
    std::string_view value = *statement.value;
    std::size_t at = value.find('@'), colon = value.find(':');
    if (at == std::string_view::npos || colon == std::string_view::npos || colon > at || colon == 0 || colon > 5) return;
    unsigned zone = 0;
    for (char c : value.substr(0, colon)) {
        if (c < '0' || c > '9') return;
        zone = zone * 10 + unsigned(c - '0');
    }
    std::string_view domain = value.substr(at + 1);
    domain = domain.substr(0, domain.find_first_of(" \t"));
    // emplace keeps an existing entry, so the first domain named for a zone wins:
    // "2:5020/9@fidonet" then "2:5020/10@other" keeps fidonet.
    if (!domain.empty()) domains_.emplace(zone, std::string(domain));
}
