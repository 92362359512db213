/*
 * Turns a nodelist's report into its exit finding and its outcome line. Both rest on isCurrent:
 * the list has a header date, and fewer than seven days have passed since it was issued, a later
 * re-issue counting. raiseFinding only makes the finding worse; outcomeLine picks the first
 * matching state and appends what else was done.
 */
#include "src/lrenew/nodelist_outcome.h"

#include <algorithm>
#include <cstdio>

#include "helpers/path_parts.h"
#include "nodelist/day_numbers.h"
#include "src/lrenew/kept_lists.h"

namespace {

constexpr std::int32_t kWeek = 7;

std::string fileName(const std::string& path) { return splitPath(path).name; }

// Joins with ", " only, with no "and"; an empty vector gives an empty string.
std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
    return text;
}

// The day the list counts from: its date, or the later day under which it was issued again.
std::int32_t issuedOn(const NodelistReport& r) { return std::max(r.current->date, r.reissueDay); }

// An undated list (date -1) is never current. Issued on day 95, today 101 gives 6, which is
// current; today 102 gives 7, which is not.
bool isCurrent(const UpdatePass& pass) {
    const NodelistReport& r = pass.report;
    return r.current && r.current->date != -1 && pass.today - issuedOn(r) < kWeek;
}

std::string reissue(const NodelistReport& r) {
    return "issued again as " + *r.reissuedAs + " (day " + dayExtension(dayOfYear(r.reissueDay)) + ")";
}

}  // namespace

Finding raiseFinding(const UpdatePass& pass, Finding finding) {
    // The failure is weighed against isCurrent at the turn's end, so a candidate that failed
    // before a later file made the list current costs nothing.
    if (pass.report.failure && !isCurrent(pass)) finding = worse(finding, Finding::Failure);
    if (pass.report.staleWarning) finding = worse(finding, Finding::Warning);
    if (!pass.report.watchFindings.empty()) finding = worse(finding, Finding::Warning);
    return finding;
}

std::string outcomeLine(const UpdatePass& pass, Finding finding) {
    const NodelistReport& r = pass.report;
    const NodelistDef& def = pass.nodelist();
    // Empty when there is no current list or it has no header date; the no-list cases below test
    // for that.
    std::string list = r.current && r.current->date != -1
                           ? fileName(r.current->path) + " of " + isoDate(r.current->date)
                           : std::string();

    std::string state;
    // The cases are tried in order, so a failure is reported before any other state, and
    // plainUnchanged wins over plainCopy.
    if (finding == Finding::Failure) {
        state = "FAILED (" + r.failure.value_or("see the lines above") + "), " +
                (list.empty() ? std::string("no list") : "the list is " + list);
    } else if (list.empty() && r.plainUnchanged) {
        // With no dated list, the plain full update under the bare name is the list itself.
        state = "unchanged, " + *pass.config.nodelistDir + def.name + " holds the plain full update " +
                *r.plainUnchanged + " already";
    } else if (list.empty() && r.plainCopy) {
        state = "created/updated from the plain full update " + *r.plainCopy + " (copied to " +
                *pass.config.nodelistDir + def.name + ")";
    } else if (list.empty()) {
        state = def.fullUpdateStem ? "no list, and no full update found to create one"
                                   : "no list, and no fullupdate configured to create one";
    } else if (!def.diffUpdateStem && !def.fullUpdateStem) {
        state = "not updated (neither diffupdate nor fullupdate configured), the list is " + list;
    } else if (isCurrent(pass)) {
        state = r.reissuedAs ? "current as issued, " + list + ", " + reissue(r) : "current, " + list;
    } else {
        // For a list issued on day 95, the next one is due on day 102, and the line names that
        // day's extension.
        std::int32_t due = issuedOn(r) + kWeek;
        state = "waiting for the list of day " + dayExtension(dayOfYear(due)) + ", due since " +
                isoDate(due) + ", the list is " + list;
        if (r.reissuedAs) state += ", " + reissue(r);
        if (r.staleWarning) state += " (more than " + staleAfterWords(pass.options.staleAfter) + " old)";
    }

    std::vector<std::string> done;
    if (r.createdFrom) done.push_back("created from " + *r.createdFrom);
    if (!r.applied.empty() && r.found && r.current)
        done.push_back("updated " + fileName(r.found->path) + " -> " + fileName(r.current->path) +
                       " by " + joined(r.applied) + (r.change ? " (" + listChangeText(*r.change) + ")" : ""));
    // Without a named list the state already told of the plain copy, so the part is added only
    // when a list was named.
    if (r.plainCopy && !list.empty())
        done.push_back("copied plain full update " + *r.plainCopy + " to " + *pass.config.nodelistDir + def.name);
    if (r.plainUnchanged && !list.empty()) done.push_back("plain full update " + *r.plainUnchanged + " unchanged");
    if (r.reissueTaken) done.push_back("taken the re-issued list " + *r.reissueTaken);
    if (!r.kept.empty()) done.push_back("kept " + joined(r.kept) + " in " + kKeptDirectoryName + "/");
    // The failure is named here only when the state is not FAILED, because a FAILED state names it
    // already.
    if (r.failure && finding != Finding::Failure) done.push_back("failed on the way: " + *r.failure);
    // Why this week's files were not taken matters when the list is left behind.
    if (!r.notUsed.empty() && !isCurrent(pass)) {
        std::string files;
        for (const UnusedFile& f : r.notUsed) files += (files.empty() ? "" : ", ") + f.path + " (" + f.reason + ")";
        done.push_back("not used: " + files);
    }
    done.insert(done.end(), r.watchFindings.begin(), r.watchFindings.end());

    std::string line = def.name + ": " + state;
    for (const std::string& part : done) line += "; " + part;
    return line;
}
