/*
 * Reads meshconfig's command line into a MeshconfigOptions and writes its help text. Arguments are
 * scanned left to right: words starting with a dash are options until "--", the first other word
 * picks a command from a table, and later words become that command's arguments. After the scan,
 * the options are checked against the chosen command and the argument count against the table's
 * bounds. Any problem turns the result into Invalid with a message. --help and --version end the
 * scan at once, so nothing after them is checked.
 */
#include "src/meshconfig/meshconfig_options.h"

#include <cstdio>
#include <string_view>

#include "config/loading.h"
#include "helpers/lkit_version.h"
#include "helpers/text.h"

namespace {

// One row of the command table: the word that names a command and how many arguments it accepts,
// both bounds inclusive.
struct CommandName {
    std::string_view name;
    MeshconfigCommand command;
    std::size_t leastArguments, mostArguments;
};

// The upper bound that means no limit: the largest size_t, which no argument count can exceed.
constexpr std::size_t kAny = ~std::size_t(0);

// Matched by exact, case-sensitive comparison with the command word. get needs at least one
// keyword, link and area exactly one, check, show and json none, and describe any number.
constexpr CommandName kCommands[] = {
    {"check", MeshconfigCommand::Check, 0, 0}, {"show", MeshconfigCommand::Show, 0, 0},
    {"get", MeshconfigCommand::Get, 1, kAny},  {"describe", MeshconfigCommand::Describe, 0, kAny},
    {"json", MeshconfigCommand::Json, 0, 0},   {"link", MeshconfigCommand::Link, 1, 1},
    {"area", MeshconfigCommand::Area, 1, 1},
};

}  // namespace

MeshconfigOptions parseMeshconfigArguments(int argc, char** argv) {
    MeshconfigOptions options;
    // Marks the options Invalid with the given message and returns a copy, so each error path is a
    // single return.
    auto invalid = [&options](std::string problem) {
        options.command = MeshconfigCommand::Invalid;
        options.problem = std::move(problem);
        return options;
    };
    const CommandName* command = nullptr;
    // Set by "--". After it every word, even one that starts with a dash, is a command or an
    // argument.
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A lone "-" is not longer than one character, so it is taken as a command or argument,
        // not an option. Options may come before or after the command: "show -n" and "-n show"
        // parse alike.
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--") {
                optionsEnded = true;
            } else if (arg == "--help" || arg == "-h") {
                options.command = MeshconfigCommand::Help;
                return options;
            } else if (arg == "--version" || arg == "-V") {
                options.command = MeshconfigCommand::Version;
                return options;
            } else if (arg == "-c" || arg == "--config") {
                // -c takes the next word as the file even when it starts with a dash. At the end
                // of argv it is a usage error.
                if (i + 1 >= argc) return invalid("option '" + arg + "' needs a file");
                // A later -c or --config replaces an earlier one.
                options.configFile = argv[++i];
            } else if (arg.rfind("--config=", 0) == 0) {
                // 9 is the length of "--config=", so "--config=/etc/mesh" gives "/etc/mesh" and
                // "--config=" alone gives an empty name.
                options.configFile = arg.substr(9);
            } else if (arg == "-n") {
                options.onlyChanges = true;
            } else if (arg == "--origin") {
                options.origin = true;
            } else if (arg == "--show-secrets") {
                options.showSecrets = true;
            } else if (arg == "--json") {
                options.json = true;
            } else {
                // escapeControls keeps the word's control characters out of the message.
                return invalid("unknown option '" + escapeControls(arg) + "'");
            }
        } else if (!command) {
            for (const CommandName& known : kCommands)
                if (known.name == arg) command = &known;
            if (!command) return invalid("unknown command '" + escapeControls(arg) + "'");
        } else {
            options.arguments.push_back(arg);
        }
    }
    if (!command) return invalid("no command given");
    const MeshconfigCommand given = command->command;
    // The checks run in this order, so a command line with both a misplaced -n and a misplaced
    // --json reports only the -n problem.
    if ((options.onlyChanges || options.origin) && given != MeshconfigCommand::Show)
        return invalid("-n and --origin are options of 'show'");
    if (options.json && given != MeshconfigCommand::Link && given != MeshconfigCommand::Area)
        return invalid("--json is an option of 'link' and 'area' ('json' writes the whole record)");
    if (options.showSecrets && (given == MeshconfigCommand::Check || given == MeshconfigCommand::Describe))
        return invalid("--show-secrets is an option of 'show', 'get', 'json', 'link' and 'area'");
    // Only get, link and area have a lower bound above zero, hence the three wordings, with area
    // falling to "a name".
    if (options.arguments.size() < command->leastArguments)
        return invalid("'" + std::string(command->name) + "' needs " +
                       (command->command == MeshconfigCommand::Get ? "a keyword" :
                        command->command == MeshconfigCommand::Link ? "an address" : "a name"));
    // For example, "link 2:5020/1 2:5020/2" gives two arguments against link's upper bound of one.
    if (options.arguments.size() > command->mostArguments)
        return invalid("too many arguments for '" + std::string(command->name) + "'");
    // Set only here, after every check has passed. Until now command keeps its default, Invalid.
    options.command = command->command;
    return options;
}

const char* meshconfigBanner() {
    // Built on the first call and kept for the program's life, so the returned pointer stays
    // valid.
    static const std::string banner = lkitVersionStr("meshconfig");
    return banner.c_str();
}

void printMeshconfigUsage() {
    std::printf("%s - shows the mail suite's configuration\n", meshconfigBanner());
    std::fputs(
        "Usage: meshconfig [-c FILE] COMMAND [ARGUMENT...]\n"
        "       meshconfig --help | --version\n"
        "\n"
        "Commands:\n"
        "   check           load the configuration as lrenew does and say what it holds\n"
        "   show [-n] [--origin]\n"
        "                   the effective configuration, one statement a line, after\n"
        "                   every include, condition and variable; with --show-secrets\n"
        "                   in a form the loader reads back into the same record; -n:\n"
        "                   only what differs from the defaults; --origin: the file and\n"
        "                   line of each statement\n"
        "   get KEYWORD...  the value of each setting as the programs see it; for a\n"
        "                   statement of links, nodelists or announcements one line a\n"
        "                   record (NAME KEYWORD VALUE); for one that makes records, its\n"
        "                   statements\n"
        "   describe [KEYWORD...]\n"
        "                   the statements' value forms, defaults and descriptions\n"
        "   json            the whole configuration as one JSON document (meshconfig(1))\n"
        "   link [--json] ADDRESS\n"
        "                   the link the address finds: its statements, and the rights\n"
        "                   of its subscriptions and why\n"
        "   area [--json] NAME\n"
        "                   the areas the name finds: their statements, and the rights\n"
        "                   of their links and why\n"
        "\n"
        "   --show-secrets     show passwords (else written as ********)\n"
        "   --json             link, area: the JSON objects of the document, versioned\n"
        "   -c, --config FILE  read FILE\n"
        "   -h, --help         show this text\n"
        "   -V, --version      show the version\n"
        "\n",
        stdout);
    // An empty built-in directory means the text names the current directory. Otherwise the
    // directory string is printed directly before "config", with nothing between them.
    std::string builtIn = builtinConfigDir();
    if (builtIn.empty())
        std::fputs("Without -c the configuration file is named by MESHRC (else \"config\" in the\n"
                   "current directory), as lrenew finds it.\n",
                   stdout);
    else
        std::printf("Without -c the configuration file is named by MESHRC (else %sconfig),\n"
                    "as lrenew finds it.\n",
                    builtIn.c_str());
    std::fputs(
        "\n"
        "Exit codes:\n"
        "   0   done\n"
        "   1   get: a keyword has no value anywhere; link, area: nothing found; show:\n"
        "       the output cannot be loaded back into the same record (said why)\n"
        "   64  a usage error (an unknown command, option or keyword)\n"
        "   66  the configuration file cannot be opened\n"
        "   69  no configuration file was found\n"
        "   74  the output could not be written\n"
        "   78  the configuration has errors\n",
        stdout);
}
