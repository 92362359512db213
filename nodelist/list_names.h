#pragma once
// The day-numbered names of nodelists and nodediffs as the differ checks them.

#include <cstdint>
#include <string>

/// True when `name` has at least 5 characters, a dot fourth from the end and three decimal
/// digits at the end (NODELIST.253, possibly with a directory).
bool isDayNumberedName(const std::string& name);

/// The new list's name: `listName` with its last four characters replaced by those of `diffName`.
std::string newListName(const std::string& listName, const std::string& diffName);

/// The day number that the last three characters of a valid name spell, as a 16-bit value.
std::uint16_t dayNumberOfName(const std::string& name);
