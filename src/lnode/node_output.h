#pragma once
// An entry as lnode shows it: a short form for people, or one JSON object a line for programs.

#include <cstdio>
#include <string>
#include <string_view>

#include "src/lnode/list_walker.h"

/// The version of the JSON objects' members (lnode(1) describes them); raised when a member
/// changes its meaning or goes.
inline constexpr int kEntryJsonVersion = 1;

/// An entry with what lnode knows about it.
struct ShownEntry {
    const NodelistEntry& entry;
    const NodeContext& context;
    std::string_view listPath;
    std::string_view listDate;  ///< "2026-08-21" or "no date"
};

/// The name of an entry's kind: "zone", "region", "host", "hub", "pvt", "hold", "down", "node",
/// "point".
const char* kindName(EntryKind kind);

/// The entry in the short form for people, followed by an empty line.
std::string entryText(const ShownEntry& shown);

/// The entry as one JSON object and a line feed.
std::string entryJson(const ShownEntry& shown);

/// Appends `text` to `out` as a JSON string: bytes from 0x80 up as the characters of the same
/// number (\u0080 to \u00ff), so a reader gets the bytes back by taking them as Latin-1.
void appendJsonString(std::string& out, std::string_view text);
