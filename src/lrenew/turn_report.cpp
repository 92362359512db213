#include "src/lrenew/turn_report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <variant>

#include "helpers/log.h"
#include "helpers/path_parts.h"
#include "helpers/text.h"
#include "nodelist/day_numbers.h"
#include "src/lrenew/kept_lists.h"

namespace {

// What every line on standard error starts with.
constexpr const char* kLoudPrefix = "lrenew: ";
constexpr std::size_t kLoudPrefixBytes = 8;
// What a line cut short ends with.
constexpr const char* kCut = " ...";

std::string fileName(const std::string& path) { return splitPath(path).name; }

// The day the list counts from: its date, or the later day under which it was issued again.
std::int32_t issuedOn(const NodelistReport& r) {
    return std::max(r.current->date, r.issuedAgain ? r.issuedAgain->day : -1);
}

bool isCurrent(const PassContext& ctx, const NodelistReport& r) {
    return r.current && r.current->date != -1 && ctx.today - issuedOn(r) < kWeek;
}

std::size_t shownSize(const std::string& text) { return escapeControls(text).size(); }

// `text` cut, at a character boundary, so that escaped it takes at most `limit` bytes.
std::string cutTo(const std::string& text, std::size_t limit) {
    if (shownSize(text) <= limit) return text;
    std::size_t room = limit > std::strlen(kCut) ? limit - std::strlen(kCut) : 0, shown = 0, end = 0;
    while (end < text.size()) {
        std::size_t next = shownSize(std::string(1, text[end]));
        if (shown + next > room) break;
        shown += next;
        ++end;
    }
    // Never half of a UTF-8 character: back to the byte that starts one.
    while (end > 0 && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + kCut;
}

// `items` joined by `separator` within `room` bytes (escaped), the rest counted: "a, b and 3 more".
// The first item is always there.
std::string joinWithin(const std::vector<std::string>& items, const std::string& separator, std::size_t room) {
    std::string joined;
    std::size_t size = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::string next = (i == 0 ? "" : separator) + items[i];
        std::size_t nextSize = shownSize(next);
        std::size_t left = items.size() - i - 1;
        std::size_t moreSize = left > 0 ? std::string(" and " + std::to_string(left) + " more").size() : 0;
        if (i > 0 && room != SIZE_MAX && size + nextSize + moreSize > room)
            return joined + " and " + std::to_string(items.size() - i) + " more";
        joined += next;
        size += nextSize;
    }
    return joined;
}

std::string reissueWords(const NodelistReport& r) {
    return "issued again as " + r.issuedAgain->file + " (day " + dayExtension(dayOfYear(r.issuedAgain->day)) + ")";
}

// The reason the outcome gives: the latest failure; of lists refused alike for converted line
// ends, the newest (by header date, then by when its update file was changed).
const StepFailed* reasonOf(const std::vector<const StepFailed*>& failures) {
    if (failures.empty()) return nullptr;
    const StepFailed* reason = failures.back();
    if (!reason->convertedLineEnds) return reason;
    for (const StepFailed* f : failures)
        if (f->convertedLineEnds && std::tie(f->candidateDate, f->candidateTime) >
                                        std::tie(reason->candidateDate, reason->candidateTime))
            reason = f;
    return reason;
}

}  // namespace

NodelistReport foldTurn(const PassContext& ctx, const TurnRecord& record) {
    NodelistReport r;
    r.found = record.found;
    r.current = record.found;
    r.verdict = record.verdict;
    std::vector<const StepFailed*> failures;
    for (const UpdateEvent& event : record.step.events) {
        std::visit(
            [&](const auto& e) {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, ListInstalled>) {
                    r.current = e.list;
                    r.issuedAgain.reset();  // issued again counts only for the list it was of
                } else if constexpr (std::is_same_v<E, FileApplied>) {
                    r.applied.push_back(e.file);
                } else if constexpr (std::is_same_v<E, ListCreated>) {
                    r.createdFrom = e.file;
                } else if constexpr (std::is_same_v<E, PlainCopied>) {
                    r.plainCopy = e.file;
                } else if constexpr (std::is_same_v<E, PlainUnchanged>) {
                    r.plainUnchanged = e.file;
                } else if constexpr (std::is_same_v<E, ReissueUsed>) {
                    r.reissueUsed = e.text;
                } else if constexpr (std::is_same_v<E, ReissueReplaced>) {
                    r.reissueReplaced = e;
                } else if constexpr (std::is_same_v<E, IssuedAgain>) {
                    if (!r.issuedAgain || e.day > r.issuedAgain->day) r.issuedAgain = e;
                } else if constexpr (std::is_same_v<E, FileNotUsed>) {
                    auto known = std::find_if(r.notUsed.begin(), r.notUsed.end(),
                                              [&](const FileNotUsed& f) { return f.file == e.file; });
                    if (known != r.notUsed.end())
                        *known = e;
                    else
                        r.notUsed.push_back(e);
                } else if constexpr (std::is_same_v<E, ListKept>) {
                    r.kept.push_back(e.name);
                } else if constexpr (std::is_same_v<E, ListNotKept>) {
                    r.notKept.push_back(e);
                } else if constexpr (std::is_same_v<E, StepFailed>) {
                    failures.push_back(&e);
                } else if constexpr (std::is_same_v<E, ListStale>) {
                    r.staleWarning = true;
                }
            },
            event);
    }
    // Only the newest are kept, so the outcome names only those of this pass (lists are replaced
    // oldest first).
    if (r.kept.size() > ctx.options.keep)
        r.kept.erase(r.kept.begin(), r.kept.end() - static_cast<std::ptrdiff_t>(ctx.options.keep));
    r.failed = !failures.empty();
    if (const StepFailed* reason = reasonOf(failures); reason && !reason->reason.empty()) r.failure = reason->reason;
    r.change = record.watch.change;
    r.watchFindings = record.watch.findings;
    return r;
}

Finding findingOf(const PassContext& ctx, const NodelistReport& r) {
    Finding finding = Finding::Ok;
    switch (r.verdict) {
        case TurnVerdict::Worked: break;
        case TurnVerdict::NothingToDo: finding = Finding::Warning; break;
        // No full update at all is a warning; one that failed (an unpacker, a copy, a damaged
        // list) leaves the system without a list for a reason the operator must see.
        case TurnVerdict::NotCreated: finding = r.failed ? Finding::Failure : Finding::Warning; break;
        case TurnVerdict::UpdateFailed: finding = Finding::Failure; break;
    }
    bool current = isCurrent(ctx, r);
    if (r.failed && !current) finding = worse(finding, Finding::Failure);
    if (r.staleWarning || !r.watchFindings.empty() || !r.notKept.empty()) finding = worse(finding, Finding::Warning);
    bool brokenChain = std::any_of(r.notUsed.begin(), r.notUsed.end(), [](const FileNotUsed& f) { return f.brokenChain; });
    if (brokenChain && !current) finding = worse(finding, Finding::Warning);
    return finding;
}

namespace {

// The list an outcome line speaks of: "NAME.DDD of DATE", or "" when there is none.
std::string listWords(const NodelistReport& r) {
    return r.current && r.current->date != -1 ? fileName(r.current->path) + " of " + isoDate(r.current->date)
                                              : std::string();
}

// Where the list stands: updated, current, waiting for which day, or failed and why.
std::string stateWords(const PassContext& ctx, const NodelistReport& r, Finding finding) {
    const NodelistDef& def = ctx.nodelist();
    const std::string& dir = ctx.nodelistDir();
    std::string list = listWords(r);
    if (finding == Finding::Failure)
        return "FAILED (" + r.failure.value_or("see the lines above") + "), " +
               (list.empty() ? std::string("no list") : "the list is " + list);
    if (list.empty() && r.plainUnchanged)
        return "unchanged, " + dir + def.name + " holds the plain full update " + *r.plainUnchanged + " already";
    if (list.empty() && r.plainCopy)
        return "created/updated from the plain full update " + *r.plainCopy + " (copied to " + dir + def.name + ")";
    if (list.empty())
        return def.fullUpdateStem ? "no list, and no full update found to create one"
                                  : "no list, and no fullupdate configured to create one";
    if (!def.diffUpdateStem && !def.fullUpdateStem)
        return "not updated (neither diffupdate nor fullupdate configured), the list is " + list;
    if (isCurrent(ctx, r)) return r.issuedAgain ? "current as issued, " + list + ", " + reissueWords(r) : "current, " + list;
    std::int32_t due = issuedOn(r) + kWeek;
    std::string state = "waiting for the list of day " + dayExtension(dayOfYear(due)) + ", due since " + isoDate(due) +
                        ", the list is " + list;
    if (r.issuedAgain) state += ", " + reissueWords(r);
    if (r.staleWarning) state += " (more than " + staleAfterWords(ctx.options.staleAfter) + " old)";
    return state;
}

// One part of an outcome line after its state: words, and a list of things that may be cut short.
struct OutcomePart {
    explicit OutcomePart(std::string text, std::vector<std::string> list = {}, std::string between = ", ",
                         std::string end = "")
        : before(std::move(text)), items(std::move(list)), separator(std::move(between)), after(std::move(end)) {}
    std::string before;
    std::vector<std::string> items;
    std::string separator;
    std::string after;
};

// What the turn did and met, part by part.
std::vector<OutcomePart> doneParts(const PassContext& ctx, const NodelistReport& r, Finding finding) {
    const std::string target = ctx.nodelistDir() + ctx.nodelist().name;
    bool haveList = !listWords(r).empty();
    std::string changeText = r.change ? " (" + listChangeText(*r.change) + ")" : "";
    std::vector<OutcomePart> parts;
    if (r.createdFrom) parts.emplace_back("created from " + *r.createdFrom);
    if (!r.applied.empty() && r.found && r.current)
        parts.emplace_back("updated " + fileName(r.found->path) + " -> " + fileName(r.current->path) + " by ", r.applied,
                           ", ", changeText);
    if (r.plainCopy && haveList) parts.emplace_back("copied plain full update " + *r.plainCopy + " to " + target);
    if (r.plainUnchanged && haveList) parts.emplace_back("plain full update " + *r.plainUnchanged + " unchanged");
    if (r.reissueUsed) parts.emplace_back("taken the re-issued list " + *r.reissueUsed);
    if (r.reissueReplaced)
        parts.emplace_back("taken the re-issued list " + r.reissueReplaced->file + " (CRC " + r.reissueReplaced->newCrc +
                           ") in place of CRC " + r.reissueReplaced->oldCrc + (r.applied.empty() ? changeText : ""));
    if (!r.kept.empty()) parts.emplace_back("kept ", r.kept, ", ", std::string(" in ") + kKeptDirectoryName + "/");
    for (const ListNotKept& n : r.notKept) parts.emplace_back("could not keep " + n.list + ": " + n.reason);
    if (r.failure && finding != Finding::Failure) parts.emplace_back("failed on the way: " + *r.failure);
    // Why this week's files were not taken matters when the list is left behind.
    if (!r.notUsed.empty() && !isCurrent(ctx, r)) {
        std::vector<std::string> files;
        for (const FileNotUsed& f : r.notUsed) files.push_back(f.file + " (" + f.reason + ")");
        parts.emplace_back("not used: ", files);
    }
    if (!r.watchFindings.empty()) parts.emplace_back("", r.watchFindings, "; ");
    return parts;
}

// `head` and its parts in one line of at most `limit` bytes (escaped): every part whole when it
// fits; else each list gets a share of the room left, the rest counted ("and N more").
std::string fitted(const std::string& head, const std::vector<OutcomePart>& parts, std::size_t limit) {
    auto render = [&](std::size_t listRoom) {
        std::string line = head;
        for (const OutcomePart& part : parts)
            line += "; " + part.before + joinWithin(part.items, part.separator, listRoom) + part.after;
        return line;
    };
    std::string line = render(SIZE_MAX);
    if (shownSize(line) <= limit) return line;
    // What the line holds besides its lists; each list gets an equal share of the rest.
    std::size_t fixed = shownSize(head), lists = 0;
    for (const OutcomePart& part : parts) {
        fixed += 2 + shownSize(part.before) + shownSize(part.after);
        if (!part.items.empty()) ++lists;
    }
    std::size_t room = lists > 0 && fixed < limit ? (limit - fixed) / lists : 0;
    return cutTo(render(room), limit);
}

}  // namespace

std::string outcomeLine(const PassContext& ctx, const NodelistReport& r, Finding finding) {
    return fitted(ctx.nodelist().name + ": " + stateWords(ctx, r, finding), doneParts(ctx, r, finding),
                  kMostLineBytes - kLoudPrefixBytes);
}

std::string loudLine(const std::string& text) {
    return kLoudPrefix + escapeControls(cutTo(text, kMostLineBytes - kLoudPrefixBytes));
}

ReportedTurn reportTurn(const PassContext& ctx, const TurnRecord& record) {
    ReportedTurn reported;
    reported.report = foldTurn(ctx, record);
    const NodelistReport& r = reported.report;
    reported.finding = findingOf(ctx, r);
    reported.outcome = outcomeLine(ctx, r, reported.finding);
    writeLog('1', "%s", reported.outcome.c_str());
    if ((r.createdFrom || !r.applied.empty() || r.reissueReplaced) && r.current)
        reported.changed += ctx.nodelistDir() + fileName(r.current->path) + "\n";
    if (r.plainCopy) reported.changed += ctx.nodelistDir() + ctx.nodelist().name + "\n";
    return reported;
}
