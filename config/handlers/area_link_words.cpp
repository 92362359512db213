#include "config/handlers/area_link_words.h"

#include "config/record/lookups.h"
#include "config/values/address_values.h"
#include "config/values/text_values.h"
#include "helpers/text.h"

bool isLinkAddressWord(std::string_view word, bool maskAllowed) {
    if (word.empty() || !(isDigit(word[0]) || (maskAllowed && word[0] == '*'))) return false;
    // Both patterns ("*:*/*.*" asks more of the word than "*:*/*") match exactly when a "/"
    // follows the first ":".
    std::size_t colon = word.find(':');
    return colon != std::string_view::npos && word.find('/', colon + 1) != std::string_view::npos;
}

bool isPathWord(std::string_view word) {
    // A link address holds the separator too ("2:5020/1"): it never names a directory.
    return word.find(kDirSeparator) != std::string_view::npos && !isLinkAddressWord(word, true);
}

std::optional<std::size_t> findLinkForArea(StatementContext& statement, const std::string& text,
                                           std::optional<std::size_t> useAka) {
    Address address;
    readAddressText(text, address);
    return preferLinkUsing(statement.config,
                           statement.memory.linkAddresses.linksWith(statement.config, address),
                           useAka);
}
