#include "config/handlers/area_link_words.h"

#include "config/record/lookups.h"
#include "config/values/address_values.h"
#include "config/values/text_values.h"
#include "helpers/text.h"

bool isLinkAddressWord(std::string_view word, bool maskAllowed) {
    if (word.empty() || !(isDigit(word[0]) || (maskAllowed && word[0] == '*'))) return false;
    // Both patterns ("*:*/*.*" asks more of the word than "*:*/*") match exactly when a "/"
    // follows the first ":".
    // Words are short: a plain scan costs less than two library searches.
    std::size_t i = 1;
    while (i < word.size() && word[i] != ':') ++i;
    for (++i; i < word.size(); ++i)
        if (word[i] == '/') return true;
    return false;
}

bool isPathWord(std::string_view word) {
    // A link address holds the separator too ("2:5020/1"): it never names a directory.
    return word.find(kDirSeparator) != std::string_view::npos && !isLinkAddressWord(word, true);
}

std::optional<std::size_t> findLinkForArea(StatementContext& statement, std::string_view text,
                                           std::optional<std::size_t> useAka) {
    Address address;
    readAddressWord(text, address);
    return preferLinkUsing(statement.config,
                           statement.memory.linkAddresses.linksWith(statement.config, address),
                           useAka);
}
