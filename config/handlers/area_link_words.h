#pragma once
// The words of an area line that name links: addresses and masks, and how they are looked up.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "config/statements/statement_context.h"

/// True for a word that names a link: it begins with a digit (or "*" when `maskAllowed`) and
/// matches "*:*/*" or "*:*/*.*".
bool isLinkAddressWord(std::string_view word, bool maskAllowed);

/// True for a word that names a directory: it holds a directory separator and names no link.
bool isPathWord(std::string_view word);

/// The link to subscribe for the address `text` to an area whose own address is `useAka` (the
/// rule of linkForArea), found through the statement's index of links by address.
std::optional<std::size_t> findLinkForArea(StatementContext& statement, std::string_view text,
                                           std::optional<std::size_t> useAka);
