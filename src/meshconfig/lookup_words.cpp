/*
 * Writes the lookups as configuration text: the logged statements that made a record, each
 * followed by its file:line, then comment lines with what the lookup found and each subscription's
 * rights. A record is matched to the statement that made it by counting: the nth statement of the
 * area's or link's keyword is taken to have made the nth record of that list. Lines escapes
 * control characters in everything it writes, and rightText explains rights from the subscription
 * reasons.
 */
#include "src/meshconfig/lookup_words.h"

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "config/record/lookups.h"
#include "config/record/subscription_reasons.h"
#include "helpers/text.h"

namespace {

using Names = std::initializer_list<std::string_view>;

// Exact comparison against each name; any one matching is enough.
bool named(const LoggedStatement& statement, Names names) {
    for (std::string_view name : names)
        if (name == statement.entry->name) return true;
    return false;
}

// The index in log.statements of the `nth` (0 the first) statement named one of `names`; with
// `last`, of the last one.
std::optional<std::size_t> statementNamed(const StatementLog& log, Names names, std::size_t nth, bool last = false) {
    // Each match decrements `nth`, so nth 2 returns the third match. With fewer matches, the
    // result is nullopt. With `last`, the loop runs to the end and returns the final match, or
    // nullopt if there is none.
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < log.statements.size(); ++i) {
        if (!named(log.statements[i], names)) continue;
        found = i;
        // Post-decrement: the match seen while `nth` is 0 is returned.
        if (!last && nth-- == 0) return found;
    }
    return last ? found : std::nullopt;
}

/// Writes lines, each with its control characters escaped: a value from the environment cannot
/// break the output's lines.
class Lines {
public:
    // Keeps a reference to `log`, so the log must outlive the Lines object.
    Lines(const StatementLog& log, Secrets secrets, std::FILE* out) : log_(log), secrets_(secrets), out_(out) {}

    void comment(const std::string& text) { std::fprintf(out_, "# %s\n", escapeControls(text).c_str()); }

    // Writes the statement as the keyword and its value, with secrets applied as secrets_ says,
    // then its origin as a trailing comment.
    void statement(std::size_t i) {
        const LoggedStatement& s = log_.statements[i];
        std::string line = s.entry->name;
        if (std::optional<std::string> value = shownStatementValue(*s.entry, s.value, secrets_)) line += " " + *value;
        std::fprintf(out_, "%s  # %s\n", escapeControls(line).c_str(), escapeControls(origin(i)).c_str());
    }

    // Origin as "file:line", with `file` indexing log_.files.
    std::string origin(std::size_t i) const {
        const LoggedStatement& s = log_.statements[i];
        return log_.files[s.file] + ":" + std::to_string(s.line);
    }

private:
    const StatementLog& log_;
    Secrets secrets_;
    std::FILE* out_;
};

// When the reasons' verdict agrees with the stored right, the reasons are listed. For example,
// stored yes with reasons {"a", "b"} gives "export: yes (a; b)", and no reasons gives just
// "export: yes". On disagreement, the fixed explanation is used instead.
std::string rightText(const char* name, const RightReason& right, bool stored) {
    std::string text = std::string(name) + ": " + (stored ? "yes" : "no");
    std::string why;
    if (right.granted == stored) {
        for (const std::string& reason : right.reasons) why += (why.empty() ? "" : "; ") + reason;
    } else {
        // The rights were decided where the link was read on the area's line: an option after
        // it there, or a link statement after the line, changed what the rules see now.
        why = "decided where the link was read on the area's line, by the settings that stood then";
    }
    if (!why.empty()) text += " (" + why + ")";
    return text;
}

std::string rightsText(const SubscriptionReasons& reasons, const Subscription& sub) {
    return rightText("export", reasons.exportRight, sub.export_) + "; " +
           rightText("import", reasons.importRight, sub.import);
}

template <typename Area>
bool holds(const std::vector<Area>& areas, const Area& area) {
    return !areas.empty() && &area >= areas.data() && &area < areas.data() + areas.size();
}

template <typename Area>
std::size_t indexIn(const std::vector<Area>& areas, const Area& area) {
    return std::size_t(&area - areas.data());
}

// The statement that made message area `area`, and the kind of area it is.
std::pair<std::optional<std::size_t>, const char*> messageAreaStatement(const ConfigRecord& config,
                                                                       const StatementLog& log,
                                                                       const AreaRecord& area) {
    // Lists are tried in order: echo, local, then netmail, which is counted under both of its
    // statement names. Bad and dupe areas are single records, so the last statement of their
    // keyword is taken.
    if (holds(config.echoAreas, area)) return {statementNamed(log, {"echoarea"}, indexIn(config.echoAreas, area)), "echo area"};
    if (holds(config.localAreas, area))
        return {statementNamed(log, {"localarea"}, indexIn(config.localAreas, area)), "local area"};
    if (holds(config.netmailAreas, area))
        return {statementNamed(log, {"netmailarea", "netarea"}, indexIn(config.netmailAreas, area)), "netmail area"};
    if (&area == &config.badArea) return {statementNamed(log, {"badarea"}, 0, true), "bad area"};
    // Any area not in a list and not the bad area is treated as the dupe area.
    return {statementNamed(log, {"dupearea"}, 0, true), "dupe area"};
}

// Writes the defaults statement named `defaults` last read before statement `at`, when there is one.
void writeDefaultsBefore(const StatementLog& log, Lines& lines, std::string_view defaults, std::size_t at) {
    // Only the last such statement before `at` is written, since a later one replaces the earlier
    // defaults.
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < at; ++i)
        if (log.statements[i].entry->name == defaults) last = i;
    if (last) lines.statement(*last);
}

template <typename Area, typename Reasons>
void writeSubscriptions(const ConfigRecord& config, const Area& area, Lines& lines, Reasons reasonsOf) {
    // With no downlinks, one comment says so and the loop writes nothing.
    if (area.downlinks.empty()) lines.comment("no link is subscribed");
    for (const Subscription& sub : area.downlinks) {
        const LinkRecord& link = config.links[sub.link];
        lines.comment(addressText(link.aka) + " (" + link.name.value_or("") + "): " +
                      rightsText(reasonsOf(config, area, sub), sub));
    }
}

}  // namespace

void writeLinkLookupWords(const ConfigRecord& config, const StatementLog& log, std::size_t link,
                          const Address& address, Secrets secrets, std::FILE* out) {
    Lines lines(log, secrets, out);
    // The nth "link" statement opened link n. Without it, only the summary comments below are
    // written.
    std::optional<std::size_t> opened = statementNamed(log, {"link"}, link);
    if (opened) {
        // The block whose values the link started from: its statements before this link's,
        // since it was last destroyed.
        std::vector<std::size_t> defaults;
        // Walks the statements before the link. A "linkdefaults destroy" discards the block
        // collected so far; other linkdefaults statements and statements aimed at the defaults
        // block are added to it.
        for (std::size_t i = 0; i < *opened; ++i) {
            const LoggedStatement& s = log.statements[i];
            if (s.entry->name == std::string_view("linkdefaults") && s.value && caseCompare(*s.value, "destroy") == 0)
                defaults.clear();
            else if (s.target.kind == StatementTarget::Kind::LinkDefaults || s.entry->name == std::string_view("linkdefaults"))
                defaults.push_back(i);
        }
        if (!defaults.empty()) lines.comment("the linkdefaults block it starts from:");
        for (std::size_t i : defaults) lines.statement(i);
        if (!defaults.empty()) lines.comment("its own statements:");
        // From the link's own statement onward, only that statement and the statements aimed at
        // this link's index are written.
        for (std::size_t i = *opened; i < log.statements.size(); ++i) {
            const StatementTarget& target = log.statements[i].target;
            if (i == *opened || (target.kind == StatementTarget::Kind::Link && target.index == link))
                lines.statement(i);
        }
    }
    std::size_t sameAddress = 0;
    // Each link whose aka is the same node adds 1. A count above 1 makes the comment say the
    // lookup took the first of them.
    for (const LinkRecord& other : config.links) sameAddress += sameNode(other.aka, address);
    const std::string text = addressText(address);
    // The link number is shown counting from 1.
    lines.comment(text + " finds link " + std::to_string(link + 1) + " of " + std::to_string(config.links.size()) +
                  (sameAddress > 1 ? ", the first of the " + std::to_string(sameAddress) + " links whose aka is " + text
                                   : ", the link whose aka is " + text) +
                  "; " + text + (isOwnAddress(config, address) ? " is" : " is not") + " an own address");
    bool any = false;
    // Area `a` of the list is matched to the a-th statement of `statement` to give its origin.
    auto subscribed = [&](const char* kind, const auto& areas, auto reasonsOf, Names statement) {
        for (std::size_t a = 0; a < areas.size(); ++a) {
            for (const Subscription& sub : areas[a].downlinks) {
                if (sub.link != link) continue;
                any = true;
                std::string where;
                if (std::optional<std::size_t> at = statementNamed(log, statement, a)) where = " (" + lines.origin(*at) + ")";
                lines.comment(std::string(kind) + " " + areas[a].areaName.value_or("") + where + ": " +
                              rightsText(reasonsOf(config, areas[a], sub), sub));
            }
        }
    };
    subscribed("echoarea", config.echoAreas, echoSubscriptionReasons, {"echoarea"});
    subscribed("localarea", config.localAreas, echoSubscriptionReasons, {"localarea"});
    subscribed("filearea", config.fileAreas, fileSubscriptionReasons, {"filearea"});
    if (!any) lines.comment("it is subscribed to no area");
}

void writeAreaLookupWords(const ConfigRecord& config, const StatementLog& log, const AreaMatches& matches,
                          const std::string& name, Secrets secrets, std::FILE* out) {
    Lines lines(log, secrets, out);
    // The message area is written first, then the netmail area; absent ones are skipped.
    for (const AreaRecord* area : {matches.message, matches.netmail}) {
        if (!area) continue;
        auto [at, kind] = messageAreaStatement(config, log, *area);
        if (at) {
            // The echoareadefaults block is written before the echo or local area's statement, but
            // not before the netmail area's.
            if (area != matches.netmail) writeDefaultsBefore(log, lines, "echoareadefaults", *at);
            lines.statement(*at);
        }
        // `name` is the text as asked, which may differ in case from the area's name.
        lines.comment(name + " finds the " + kind + " " + area->areaName.value_or("") +
                      " (names are compared without regard to case)");
        writeSubscriptions(config, *area, lines, echoSubscriptionReasons);
    }
    if (matches.file) {
        std::optional<std::size_t> at = statementNamed(log, {"filearea"}, indexIn(config.fileAreas, *matches.file));
        if (at) {
            writeDefaultsBefore(log, lines, "fileareadefaults", *at);
            lines.statement(*at);
        }
        lines.comment(name + " finds the file area " + matches.file->areaName.value_or("") +
                      " (names are compared without regard to case)");
        writeSubscriptions(config, *matches.file, lines, fileSubscriptionReasons);
    }
}
