#include "nodelist/diff_command.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

int commandCount(std::string_view digits) {
    // strtol on a NUL-terminated copy reads like atoi: a NUL inside the text stops the number
    // like any other non-digit. A count the int cannot hold is no count (0, an illegal command),
    // never a wrapped one: C4294967306 must not act as C10.
    std::string text(digits);
    errno = 0;
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value > INT_MAX || value < INT_MIN) return 0;
    return static_cast<int>(value);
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
