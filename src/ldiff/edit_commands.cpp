/*
 * Turns matched runs of lines into D, A and C commands, splitting each count at INT_MAX, and
 * formats a command as one line.
 */
#include "src/ldiff/edit_commands.h"

#include <climits>

namespace {

void push(std::vector<EditCommand>& commands, char letter, std::uint32_t count) {
    // A count of INT_MAX + 5 gives one command of INT_MAX and then one of 5; a count of zero
    // pushes nothing.
    for (; count > 0; count -= commands.back().count)
        commands.push_back({letter, count > INT_MAX ? std::uint32_t{INT_MAX} : count});
}

}  // namespace

std::vector<EditCommand> editCommands(const std::vector<MatchBlock>& common, std::uint32_t newLines) {
    std::vector<EditCommand> commands;
    std::uint32_t oldAt = 0, newAt = 0;
    for (const MatchBlock& run : common) {
        // Old lines before the run are deleted, new lines before it added, then the run copied.
        push(commands, 'D', run.oldStart - oldAt);
        push(commands, 'A', run.newStart - newAt);
        push(commands, 'C', run.length);
        oldAt = run.oldStart + run.length;
        newAt = run.newStart + run.length;
    }
    push(commands, 'A', newLines - newAt);
    return commands;
}

std::string commandLine(const EditCommand& command, std::string_view lineEnd) {
    return command.letter + std::to_string(command.count) + std::string(lineEnd);
}
