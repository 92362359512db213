#pragma once
// The commands of a nodediff made from the lines two lists have in common.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/ldiff/match_block.h"

/// One nodediff command: 'A' adds, 'C' copies, 'D' deletes `count` lines.
struct EditCommand {
    char letter = 'C';
    std::uint32_t count = 0;
    bool operator==(const EditCommand&) const = default;
};

/// The commands that turn the old list into the new list of `newLines` lines, given the `common`
/// runs: before each run the old lines it skips are deleted and the new lines it skips added.
/// Old lines after the last run need no command (lpatch never asks for the old list to be used
/// up); a count above the largest int lpatch reads is split over several commands.
std::vector<EditCommand> editCommands(const std::vector<MatchBlock>& common, std::uint32_t newLines);

/// The command line of `command`: its letter, its count in decimal, `lineEnd`.
std::string commandLine(const EditCommand& command, std::string_view lineEnd);
