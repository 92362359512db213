#pragma once
// `meshconfig link ADDRESS` and `meshconfig area NAME`: the library's lookups of a link by its
// address and of areas by name, and what they find, as indented JSON (the objects of the
// configuration's document).

#include <cstdio>
#include <string>

#include "config/record/config_record.h"

/// Writes the link that `address` finds (the first link of that address), whether the address
/// is also an own address, and the areas it is subscribed to. 0; 1 after a message when no link
/// has the address; 64 after one when `address` is no address.
int writeLinkLookup(const ConfigRecord& config, const std::string& address, std::FILE* out);

/// Writes the echo or local area, the netmail area and the file area named `name` that there
/// are. 0; 1 after a message (naming the bad area that takes its mail) when there is none.
int writeAreaLookup(const ConfigRecord& config, const std::string& name, std::FILE* out);
