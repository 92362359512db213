/*
 * Turns argv into LnodeOptions in two passes. First, options are taken wherever they stand among
 * the words. Then the leftover words choose the command and its arguments, and checks reject
 * options that do not fit that command. Any error sets the command to Invalid with a problem text,
 * which run reports as a usage error. The file also prints the banner and the usage text.
 */
#include "src/lnode/lnode_options.h"

#include <cstdio>
#include <string_view>

#include "helpers/lkit_version.h"

namespace {

/// The configuration's word for a list's format, as its code; -1 for another word.
int formatCode(std::string word) {
    // Only ASCII letters are lowered, so "FTS5000" matches.
    for (char& c : word)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    // "standard" is accepted for code 0 as well.
    if (word == "fts5000" || word == "standard") return 0;
    if (word == "points24") return 1;
    if (word == "points4d") return 2;
    return -1;
}

}  // namespace

LnodeOptions parseLnodeArguments(int argc, char** argv) {
    LnodeOptions options;
    auto invalid = [&options](std::string problem) {
        options.command = LnodeCommand::Invalid;
        options.problem = std::move(problem);
        return options;
    };
    std::vector<std::string> words;
    bool optionsEnded = false, formatGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // A lone "-", anything not starting with '-', and every argument after "--" are words, so
        // "-" reaches the address list.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            words.push_back(arg);
            continue;
        }
        // Options that take a value: "-o FILE", "--output FILE" or "--output=FILE".
        std::string name = arg;
        std::optional<std::string> given;
        // Only long options split at '='. "-o=FILE" stays whole and ends as an unknown option.
        // "--json=1" splits, but --json is matched on the whole argument, so it is unknown too.
        if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            given = arg.substr(eq + 1);
        }
        static const std::string_view kTakesValue[] = {"-c", "--config", "-f", "--file", "-o",
                                                       "--output", "--flag", "--format", "--zone"};
        bool takesValue = false;
        for (std::string_view known : kTakesValue) takesValue = takesValue || known == name;
        if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            // Help and version return at once and ignore the arguments after them; an error found
            // earlier has already returned.
            options.command = LnodeCommand::Help;
            return options;
        } else if (arg == "--version" || arg == "-V") {
            options.command = LnodeCommand::Version;
            return options;
        } else if (arg == "--json") {
            options.json = true;
        } else if (takesValue) {
            if (!given) {
                if (i + 1 >= argc) return invalid("option '" + arg + "' needs a value");
                // The next argument is taken as the value even when it starts with '-'; for
                // example, "-o -x" writes to "-x".
                given = std::string(argv[++i]);
            }
            if (name == "-c" || name == "--config") options.configFile = *given;
            else if (name == "-f" || name == "--file") options.listFiles.push_back(*given);
            else if (name == "-o" || name == "--output") options.output = *given;
            else if (name == "--flag") options.flags.push_back(*given);
            else if (name == "--format") {
                options.format = formatCode(*given);
                if (options.format < 0) return invalid("unknown list format '" + *given + "' (fts5000, points24, points4d)");
                formatGiven = true;
            } else {
                // At most five digits reach stoul, so it cannot overflow. "70000" passes this test
                // but is rejected by the range check below.
                bool ok = !given->empty() && given->size() <= 5 &&
                          given->find_first_not_of("0123456789") == std::string::npos;
                unsigned long zone = ok ? std::stoul(*given) : 0;
                if (!ok || zone > 65535) return invalid("--zone needs a zone number, not '" + *given + "'");
                options.zone = unsigned(zone);
                options.zoneGiven = true;
            }
        } else {
            return invalid("unknown option '" + arg + "'");
        }
    }
    if (!options.listFiles.empty() && options.configFile)
        return invalid("-c and -f exclude each other");

    std::size_t next = 0;
    // With no words, the command is Query, which then demands an address, a search or a flag.
    std::string first = words.empty() ? "" : words[0];
    if (first == "export") {
        if (words.size() != 2) return invalid("'export' needs one of: binkd, userlist");
        if (words[1] == "binkd") options.command = LnodeCommand::ExportBinkd;
        else if (words[1] == "userlist") options.command = LnodeCommand::ExportUserlist;
        else return invalid("unknown export '" + words[1] + "' (binkd, userlist)");
        next = 2;
    } else if (first == "changes") {
        options.command = LnodeCommand::Changes;
        // Only zero or two arguments are accepted below. Every word is consumed here, so "too
        // many" is never reported for changes.
        options.arguments.assign(words.begin() + 1, words.end());
        if (options.arguments.size() != 0 && options.arguments.size() != 2)
            return invalid("'changes' takes two lists or none");
        next = words.size();
    } else if (first == "lists") {
        options.command = LnodeCommand::Lists;
        next = 1;
    } else {
        options.command = LnodeCommand::Query;
        if (first == "search") {
            if (words.size() < 2) return invalid("'search' needs a text");
            options.search = words[1];
            next = 2;
        }
        // After "search TEXT", the remaining words are addresses; otherwise every word, the first
        // included, is an address.
        options.addresses.assign(words.begin() + long(next), words.end());
        next = words.size();
        // A --flag alone is enough: it lists every entry that carries the flag.
        if (options.addresses.empty() && !options.search && options.flags.empty())
            return invalid("no address given (or 'search TEXT', --flag FLAG)");
    }
    // Only export and lists can leave words over, for example "lists extra".
    if (next < words.size()) return invalid("too many arguments");
    // --format and --zone only affect -f lists and the files of changes OLD NEW, so elsewhere they
    // are rejected.
    if ((formatGiven || options.zoneGiven) && options.listFiles.empty() && options.arguments.empty())
        return invalid("--format and --zone apply to the lists of -f and of changes OLD NEW");
    bool query = options.command == LnodeCommand::Query;
    if (!query && (options.json || !options.flags.empty()))
        return invalid("--json and --flag are options of a query");
    bool exporting = options.command == LnodeCommand::ExportBinkd || options.command == LnodeCommand::ExportUserlist;
    if (!exporting && options.output) return invalid("-o is an option of 'export'");
    return options;
}

const char* lnodeBanner() {
    // The banner is built once, on the first call; the returned pointer stays valid for the rest
    // of the run.
    static const std::string banner = lkitVersionStr("lnode");
    return banner.c_str();
}

void printLnodeUsage() {
    std::printf("%s - reads the suite's nodelists\n", lnodeBanner());
    std::fputs(
        "Usage: lnode [-c FILE | -f LIST...] [--flag FLAG...] [--json] ADDRESS...\n"
        "       lnode [...] search TEXT [ADDRESS...]\n"
        "       lnode [...] export binkd|userlist [-o FILE]\n"
        "       lnode [...] changes [OLD NEW]\n"
        "       lnode [...] lists\n"
        "       lnode --help | --version\n"
        "\n"
        "   ADDRESS          zone:net/node[.point]; each part may be '*' (2:5020/*, *:*/1);\n"
        "                    '-' reads addresses from standard input, one a line\n"
        "   search TEXT      entries whose sysop, system or location holds TEXT ('_' is a\n"
        "                    blank, letters in any case)\n"
        "   --flag FLAG      only entries that carry FLAG (IBN, INA, CM, ...); repeatable\n"
        "   --json           one JSON object a line per entry (lnode(1))\n"
        "   export binkd     a binkd 'node' line for every node and point that offers binkp\n"
        "   export userlist  the sysops' names and addresses, sorted, for message editors\n"
        "                    (without -o: the configured fidouserlist)\n"
        "   -o, --output FILE  write the export to FILE (atomically, only when it changes)\n"
        "   changes [OLD NEW]  the entries added, removed and changed (default: the newest\n"
        "                    kept list in lrenew.old/ and the current one)\n"
        "   lists            the lists read, their entries and the lines that fit no form\n"
        "\n"
        "   -c, --config FILE  read the nodelists FILE configures (default: as lrenew finds it)\n"
        "   -f, --file LIST    read LIST instead of the configured lists; repeatable\n"
        "   --format WORD      -f lists are fts5000 (default), points24 or points4d\n"
        "   --zone N           the zone of -f lists' entries before a Zone line\n"
        "   -h, --help         show this text\n"
        "   -V, --version      show the version\n"
        "\n"
        "Exit codes:\n"
        "   0   done (a query: every ADDRESS matched)\n"
        "   1   a query: an ADDRESS matched nothing, or nothing matched\n"
        "   64  a usage error\n"
        "   66  no list could be read, or no kept list to compare\n"
        "   69  no configuration file was found\n"
        "   73  an export could not be written\n"
        "   74  the output could not be written\n"
        "   78  the configuration has errors\n",
        stdout);
}
