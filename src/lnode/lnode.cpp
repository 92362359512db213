/*
 * Runs lnode: parses the command line, picks the lists (the -f files, or each configured
 * nodelist's current list), and dispatches to a query, an export, a comparison or a listing.
 * Queries and exports stream each list through ListStream and ListWalker by way of walkLists, so
 * only one buffer of a list is held. The changes and lists commands load whole files with loadList
 * instead. Messages go to standard error prefixed with "lnode:", each command returns an exit
 * status, and lnodeMain turns a failed write of standard output into 74.
 */
#include "src/lnode/lnode.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>

#include "config/loading.h"
#include "helpers/log.h"
#include "src/lnode/address_domains.h"
#include "src/lnode/binkd_export.h"
#include "src/lnode/export_file.h"
#include "src/lnode/list_changes.h"
#include "src/lnode/list_sources.h"
#include "src/lnode/list_stream.h"
#include "src/lnode/list_walker.h"
#include "src/lnode/lnode_options.h"
#include "src/lnode/node_output.h"
#include "src/lnode/node_query.h"
#include "src/lnode/userlist_export.h"

namespace {

// Exit statuses beside the loader's 69 and 78 (sysexits).
constexpr int kNothingFoundStatus = 1;
constexpr int kNoInputStatus = 66;      // EX_NOINPUT: no list could be read
constexpr int kCannotCreateStatus = 73; // EX_CANTCREAT: an export could not be written
constexpr int kOutputErrorStatus = 74;  // EX_IOERR: the output could not be written

/// The name of the directory where the updater keeps replaced lists.
constexpr const char* kKeptDirectory = "lrenew.old/";

// Every diagnostic goes to standard error, so standard output carries only results.
void complain(const std::string& text) { std::fprintf(stderr, "lnode: %s\n", text.c_str()); }

int usageError(const std::string& problem) {
    std::fprintf(stderr, "lnode: %s\nTry 'lnode --help'.\n", problem.c_str());
    return kLnodeUsageStatus;
}

/// Standard output written in large pieces.
class Output {
public:
    // Flushing on destruction writes what is still buffered when a command returns early.
    ~Output() { flush(); }
    void add(const std::string& text) {
        buffer_ += text;
        // Text is gathered until 65536 bytes and then written at once. Write errors are not
        // checked here; they are left to the ferror check in lnodeMain.
        if (buffer_.size() >= 1 << 16) flush();
    }
    void flush() {
        if (!buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
        buffer_.clear();
    }

private:
    std::string buffer_;
};

/// The lists a run reads, and the configuration they came from (when one was loaded).
struct Lists {
    std::unique_ptr<ConfigRecord> config;
    std::map<unsigned, std::string> domains;  ///< of the own addresses, by zone
    std::vector<ListSource> sources;
    int status = 0;  ///< not 0: end with it (the messages written)
};

Lists chooseLists(const LnodeOptions& options) {
    Lists lists;
    // -f files bypass the configuration entirely: no config, no domains, and status 0.
    if (!options.listFiles.empty()) {
        for (const std::string& file : options.listFiles)
            lists.sources.push_back({file, file, listFormOf(options.format), options.zone, options.zoneGiven});
        return lists;
    }
    AddressDomains domains;
    ConfigLoadResult loaded = loadConfigWithStatus(options.configFile, &domains);
    // The domains are taken before the status is checked; they are whatever the loader recorded.
    lists.domains = domains.domains();
    if (loaded.exitStatus != 0) {
        lists.status = loaded.exitStatus;  // 69 or 78, the messages written
        return lists;
    }
    // A zero status without a configuration means the reader has already written its message.
    if (!loaded.config) {
        lists.status = kNoInputStatus;  // the reader's message written
        return lists;
    }
    lists.config = std::move(loaded.config);
    std::vector<std::string> missing;
    lists.sources = configuredLists(*lists.config, missing);
    for (const std::string& text : missing) complain(text);
    if (lists.config->nodelists.empty()) complain("the configuration " + loaded.path + " defines no nodelist");
    // Missing lists are only reported; status 66 is set only when no list at all was found.
    if (lists.sources.empty()) lists.status = kNoInputStatus;
    return lists;
}

/// A list as it is read.
struct ListRead {
    // Refers into the caller's sources vector; it lives only for one turn of the loop.
    const ListSource& source;
    std::string date;  ///< its header date as listDateText gives it
};

/// Reads every list of `sources` once, piece by piece, and hands each entry to
/// `visit(entry, context, list)` (the entry's views last for the call); lists that cannot be read
/// are said on standard error. False when none could be read.
template <typename Visit>
bool walkLists(const std::vector<ListSource>& sources, Visit&& visit) {
    bool anyRead = false;
    for (const ListSource& source : sources) {
        ListStream stream;
        if (!stream.open(source.path)) {
            complain(source.path + ": " + std::strerror(errno));
            continue;
        }
        // The date stays "no date" when the file is empty: then no piece comes, and no walker is
        // made.
        ListRead list{source, "no date"};
        std::optional<ListWalker> walker;
        std::string_view piece;
        while (stream.next(piece)) {
            if (!walker) {
                // The header date comes from the first piece, which holds whole lines unless the
                // file has no line end at all.
                list.date = listDateText(piece);
                // The walker is made once per list, and later pieces continue it so the region,
                // host and hub carry over between pieces.
                walker.emplace(piece, source.zone, source.form);
            } else {
                walker->continueWith(piece);
            }
            // An entry's views point into the stream's buffer and are reused by the next
            // stream.next, so `visit` must copy whatever it keeps.
            NodelistEntry entry;
            NodeContext context;
            while (walker->next(entry, context)) visit(entry, context, list);
        }
        // After a failed read, the entries already visited stay visited, but the list does not
        // count as read.
        if (stream.failed()) {
            complain(source.path + ": " + std::strerror(errno));
            continue;
        }
        anyRead = true;
        // The warning is given only when entries stood before a Zone line and neither the
        // configuration nor --zone named the zone. A name equal to its path marks a -f file.
        if (walker && walker->entriesBeforeZone() && !source.zoneKnown)
            complain(source.name + ": the list's zone is unknown (no " +
                     (source.name == source.path ? std::string("--zone") : std::string("defaultzone")) +
                     "): its entries before a Zone line are in zone " + std::to_string(source.zone));
    }
    if (!anyRead) complain("no list could be read");
    return anyRead;
}

/// Reads the addresses of standard input, one a line (empty lines and lines starting with '#'
/// passed over) into `queries`; false after the message for one that is no address.
bool readAddressLines(AddressQueries& queries) {
    std::string line;
    while (std::getline(std::cin, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#') continue;
        line.erase(0, start);
        std::optional<AddressPattern> pattern = parseAddressPattern(line);
        if (!pattern) {
            // Returning false makes the caller return the usage status; the message is already
            // written.
            usageError("'" + line + "' (standard input) is not an address");
            return false;
        }
        queries.add(line, *pattern);
    }
    return true;
}

int query(const LnodeOptions& options, const Lists& lists) {
    AddressQueries queries;
    for (const std::string& text : options.addresses) {
        // "-" reads standard input at its place among the addresses.
        if (text == "-") {
            if (!readAddressLines(queries)) return kLnodeUsageStatus;
            continue;
        }
        std::optional<AddressPattern> pattern = parseAddressPattern(text);
        if (!pattern) return usageError("'" + text + "' is not an address (zone:net/node[.point], parts may be '*')");
        queries.add(text, *pattern);
    }
    bool addressesAsked = !options.addresses.empty();
    EntryFilter filter = EntryFilter::of(options.search, options.flags);
    Output out;
    bool any = false;
    bool read = walkLists(lists.sources, [&](const NodelistEntry& entry, const NodeContext& context, const ListRead& list) {
        // An entry must fit a query and then pass the filter before it marks its address matched.
        // So an address whose entries all fail the filter is reported as "no entry that passes the
        // filters".
        if (addressesAsked && !queries.fits(entry.address)) return;
        if (!filter.empty() && !filter.passes(splitNodeFields(entry.line))) return;
        if (addressesAsked) queries.markMatched(entry.address);
        any = true;
        ShownEntry shown{entry, context, list.source.path, list.date};
        out.add(options.json ? entryJson(shown) : entryText(shown));
    });
    // The results are written before the unmatched addresses are reported.
    out.flush();
    if (!read) return kNoInputStatus;
    std::vector<std::string> unmatched = queries.unmatched();
    for (const std::string& text : unmatched) complain(text + ": no entry" + (filter.empty() ? "" : " that passes the filters"));
    // Status 1 when any address matched nothing. Without addresses, status 1 when no entry passed
    // the search or flags.
    if (!unmatched.empty()) return kNothingFoundStatus;
    if (!addressesAsked && !any) {
        complain("no entry matched");
        return kNothingFoundStatus;
    }
    return 0;
}

/// Writes an export to `path`, or to standard output when there is none.
int finishExport(const char* what, const std::optional<std::string>& path, const std::string& text) {
    // Without a path, the export goes to standard output, and a write failure is left to
    // lnodeMain.
    if (!path) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    ExportWrite write = writeExport(*path, text);
    switch (write.outcome) {
        // Only a failed write gives 73; an unchanged file and a written file both end with 0.
        case ExportWrite::Outcome::Failed: complain(std::string("export ") + what + ": " + write.problem); return kCannotCreateStatus;
        case ExportWrite::Outcome::Unchanged: complain(std::string("export ") + what + ": " + *path + " unchanged"); break;
        default: complain(std::string("export ") + what + ": " + *path + " written"); break;
    }
    return 0;
}

int exportBinkd(const LnodeOptions& options, const Lists& lists) {
    BinkdExport exported(lists.domains);
    // Every entry goes to BinkdExport; which entries it writes or skips is its own choice.
    if (!walkLists(lists.sources, [&](const NodelistEntry& entry, const NodeContext&, const ListRead&) { exported.add(entry); }))
        return kNoInputStatus;
    for (const std::string& text : exported.skipped()) complain("export binkd: skipped " + text);
    for (const std::string& text : exported.leftOut()) complain("export binkd: a host left out of " + text);
    complain("export binkd: " + std::to_string(exported.written()) + " nodes written, " +
             std::to_string(exported.skipped().size()) + " skipped");
    return finishExport("binkd", options.output, exported.text());
}

int exportUserlist(const LnodeOptions& options, const Lists& lists) {
    std::optional<std::string> path = options.output;
    if (!path && lists.config && lists.config->fidoUserList) {
        path = *lists.config->fidoUserList;
        // A relative fidouserlist is joined to the nodelist directory as written; an absolute or
        // empty one is used as it stands.
        if (!path->empty() && path->front() != '/') path = lists.config->nodelistDir.value_or("") + *path;
    }
    UserlistExport exported;
    if (!walkLists(lists.sources, [&](const NodelistEntry& entry, const NodeContext&, const ListRead&) {
            exported.add(splitNodeFields(entry.line).sysop, entry.address);
        }))
        return kNoInputStatus;
    return finishExport("userlist", path, exported.text());
}

/// The changes between two lists, written for people.
int showChanges(const ListSource& oldSource, const ListSource& newSource) {
    // Both lists are loaded before either is checked; the first one that failed is reported, and
    // the comparison is not made.
    LoadedList old = loadList(oldSource), now = loadList(newSource);
    for (const LoadedList* list : {&old, &now})
        if (!list->bytes) {
            complain(list->source.path + ": " + list->problem);
            return kNoInputStatus;
        }
    ListChanges changes = compareLists({old.bytes->text(), oldSource.zone, oldSource.form},
                                       {now.bytes->text(), newSource.zone, newSource.form});
    std::printf("%s (%s) -> %s (%s): %zu added, %zu removed, %zu changed\n%s", old.source.path.c_str(),
                old.date.c_str(), now.source.path.c_str(),
                now.date.c_str(), changes.added, changes.removed, changes.changed,
                changes.text.c_str());
    return 0;
}

int changes(const LnodeOptions& options, const Lists& lists) {
    // With OLD NEW, both files use --format and --zone and need no configuration.
    if (options.arguments.size() == 2) {
        ListSource old{options.arguments[0], options.arguments[0], listFormOf(options.format), options.zone, true};
        ListSource now{options.arguments[1], options.arguments[1], listFormOf(options.format), options.zone, true};
        return showChanges(old, now);
    }
    if (!lists.config) return usageError("'changes' without OLD NEW compares the configured lists: no -f");
    // The status stays 66 unless at least one comparison was shown; the first failing comparison
    // ends the run with its status.
    int status = kNoInputStatus;
    for (const ListSource& current : lists.sources) {
        std::string keptDir = lists.config->nodelistDir.value_or("") + kKeptDirectory;
        std::optional<std::string> kept = newestKeptList(keptDir, current.name);
        if (!kept) {
            complain(current.name + ": no kept list in " + keptDir + " (lrenew --keep N keeps replaced lists)");
            continue;
        }
        // The kept copy is read with the current list's name, form and zone; only its path
        // differs.
        ListSource old = current;
        old.path = *kept;
        if (int shown = showChanges(old, current); shown != 0) return shown;
        status = 0;
    }
    return status;
}

/// The lists read, their entries, and each line that fits no form.
int showLists(const Lists& lists) {
    bool anyRead = false;
    for (const ListSource& source : lists.sources) {
        LoadedList list = loadList(source);
        if (!list.bytes) {
            complain(source.path + ": " + list.problem);
            continue;
        }
        anyRead = true;
        std::vector<std::string_view> malformed;
        ListWalker walker(list.bytes->text(), source.zone, source.form);
        walker.keepMalformed(&malformed);
        NodelistEntry entry;
        NodeContext context;
        std::size_t nodes = 0, points = 0;
        while (walker.next(entry, context)) ++(entry.address.point ? points : nodes);
        std::string zone = source.zoneKnown ? "default zone " + std::to_string(source.zone) : "no default zone";
        std::printf("%s: %s (%s, %s, %s): %zu nodes, %zu points, %zu lines fit no form\n", source.name.c_str(),
                    source.path.c_str(), list.date.c_str(),
                    source.form == ListForm::Nodelist ? "nodelist" : "pointlist", zone.c_str(), nodes, points,
                    walker.malformed());
        // Line numbers counted once through the list, the lines in order.
        std::string_view text = list.bytes->text();
        std::size_t line = 1;
        const char* counted = text.data();
        for (std::string_view bad : malformed) {
            for (; counted < bad.data(); ++counted) line += *counted == '\n';
            std::printf("  line %zu fits no form: %.*s\n", line, int(bad.size()), bad.data());
        }
    }
    return anyRead ? 0 : kNoInputStatus;
}

int run(const LnodeOptions& options) {
    switch (options.command) {
        case LnodeCommand::Help: printLnodeUsage(); return 0;
        case LnodeCommand::Version: std::printf("%s - reads the suite's nodelists\n", lnodeBanner()); return 0;
        case LnodeCommand::Invalid: return usageError(options.problem);
        default: break;
    }
    // The library's log lines (a list's unreadable header) have no place in lnode's output.
    installLog(std::make_unique<LogState>());
    Lists lists;
    // changes with OLD NEW reads no configuration, so `lists` stays empty.
    if (!(options.command == LnodeCommand::Changes && options.arguments.size() == 2)) {
        lists = chooseLists(options);
        if (lists.status != 0) return lists.status;
    }
    switch (options.command) {
        case LnodeCommand::Query: return query(options, lists);
        case LnodeCommand::ExportBinkd: return exportBinkd(options, lists);
        case LnodeCommand::ExportUserlist: return exportUserlist(options, lists);
        case LnodeCommand::Changes: return changes(options, lists);
        case LnodeCommand::Lists: return showLists(lists);
        // This case is never reached, because Help, Version and Invalid were answered in the first
        // switch.
        default: return 0;
    }
}

}  // namespace

int lnodeMain(int argc, char** argv) {
    int status = run(parseLnodeArguments(argc, argv));
    // This catches write errors from both Output and printf, with errno as the failed write left
    // it.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "lnode: cannot write the output: %s\n", std::strerror(errno));
        return kOutputErrorStatus;
    }
    return status;
}
