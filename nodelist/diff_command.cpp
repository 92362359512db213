#include "nodelist/diff_command.h"

#include <cstdlib>
#include <string>

int commandCount(std::string_view digits) {
    // strtol on a NUL-terminated copy behaves exactly like atoi, without atoi's undefined overflow:
    // a NUL inside the text stops the number like any other non-digit.
    std::string text(digits);
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

DiffCommand parseDiffCommand(std::string_view line) {
    DiffCommand command;
    if (line.empty() || line[0] == '\0' || line[0] == '\x1A') {
        command.kind = DiffCommand::Kind::End;
        return command;
    }
    switch (line[0]) {
        case 'A': command.kind = DiffCommand::Kind::Add; break;
        case 'C': command.kind = DiffCommand::Kind::Copy; break;
        case 'D': command.kind = DiffCommand::Kind::Delete; break;
        default: return command;
    }
    command.count = commandCount(line.substr(1));
    if (command.count <= 0) command.kind = DiffCommand::Kind::Illegal;
    return command;
}
