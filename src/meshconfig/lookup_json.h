#pragma once
// What `meshconfig link --json` and `meshconfig area --json` write: the objects of the
// configuration's document, indented, with the document's format number.

#include <cstddef>
#include <cstdio>

#include "config/record/config_record.h"
#include "src/meshconfig/lookup_commands.h"

/// Writes link `link` of `config`, found for `address`, as an object: the format, its index,
/// whether the address is an own address, the link object and the names of its areas.
void writeLinkLookupJson(const ConfigRecord& config, std::size_t link, bool ownAddress, Secrets secrets,
                         std::FILE* out);

/// Writes the areas of `matches` as an object: the format and the matches, each with its list,
/// its index there and the area object.
void writeAreaLookupJson(const ConfigRecord& config, const AreaMatches& matches, std::FILE* out);
