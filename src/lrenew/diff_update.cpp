#include "src/lrenew/diff_update.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "helpers/env.h"
#include "helpers/file_handle.h"
#include "helpers/log.h"
#include "helpers/path_parts.h"
#include "helpers/text.h"
#include "nodelist/day_numbers.h"
#include "nodelist/diff_command.h"
#include "nodelist/header_date.h"
#include "nodelist/list_discovery.h"
#include "src/lrenew/full_update.h"
#include "src/lrenew/nodediff_step.h"
#include "src/lrenew/reissued_list.h"
#include "src/lrenew/taken_files.h"
#include "src/lrenew/unpacking.h"

namespace {

// The update files found for one stem.
struct UpdateFiles {
    PathParts stem;
    std::optional<FileList> list;
};

UpdateFiles findUpdateFiles(StepResult& result, const std::optional<std::string>& stem, FailureWeight weight) {
    UpdateFiles files;
    if (!stem) return files;
    files.stem = splitPath(*stem, kStemSeparators);
    std::string problem;
    files.list = find_nodelistfiles(files.stem.directory, files.stem.name, true, &problem);
    if (!problem.empty()) result.note(StepFailed{problem, weight});
    return files;
}

// The day count of the local date on which `path` was last modified; -1 when it cannot be read.
std::int32_t modifiedOn(const std::string& path) {
    std::optional<FileStatus> st = env().linkStatus(path);
    if (!st) return -1;
    struct tm t = env().localTime(st->modifyTime.tv_sec);
    return date_to_daycount(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

// Notes that update file `file`, named for a week the pass looked at, was not used for `reason`;
// `holds` is the date its header carries (-1: none read). A leftover (a list older than the
// current one, or a file without a readable date last changed before the current list's date)
// is only a detail of the log; a file of a later week that cannot be used (`breaksChain`) breaks
// the chain of updates.
void notUsed(StepResult& result, const std::string& file, const std::string& reason, std::int32_t holds,
             std::int32_t current, bool breaksChain) {
    bool leftover = holds != -1 ? holds < current : modifiedOn(file) < current;
    writeLog(leftover ? 'a' : 'B', "%s not used: %s", file.c_str(), reason.c_str());
    if (!leftover) result.note(FileNotUsed{file, reason, breaksChain});
}

// Whether the second line of `path` (the first after the header) is a nodediff command: a full
// list carries a comment or a node entry there.
bool looksLikeNodediff(const std::string& path) {
    FileHandle file(env().openWithoutWaiting(path, OpenMode::Read, false));
    if (!file.isOpen()) return false;
    constexpr std::size_t kLook = 4096;
    std::string head(kLook, '\0');
    long n = env().readFile(file.fd(), head.data(), kLook);
    head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    std::size_t second = head.find('\n');
    if (second == std::string::npos) return false;
    std::string_view line = std::string_view(head).substr(second + 1, 63);
    DiffCommand::Kind kind = parseDiffCommand(line.substr(0, line.find('\n'))).kind;
    return kind == DiffCommand::Kind::Add || kind == DiffCommand::Kind::Copy || kind == DiffCommand::Kind::Delete;
}

// How a nodediff of the week fits the current list.
enum class NodediffFit {
    Applies,         ///< its first line is the list's header
    OtherHeader,     ///< it carries the list's date with another header: made against a re-issue
    NotForThisList,  ///< it is for another list, or no nodediff at all (said why)
};

NodediffFit judgeNodediff(StepResult& result, const DatedList& list, const std::string& file,
                          const std::string& nodediff) {
    std::string problem;
    std::int32_t date = read_header_date(nodediff, &problem);
    if (date == -1) result.note(StepFailed{namedAsTaken(problem, nodediff, file)});
    if (date != list.date) {
        writeLog('C', "%s is not applicable to %s", list.path.c_str(), nodediff.c_str());
        if (date != -1) {
            bool isNodediff = looksLikeNodediff(nodediff);
            notUsed(result, file,
                    isNodediff ? "a nodediff for the list of " + isoDate(date) + ", not for " +
                                     splitPath(list.path).name + " of " + isoDate(list.date)
                               : "a full list of " + isoDate(date) + ", not a nodediff",
                    date, list.date, isNodediff && date > list.date);
        }
        return NodediffFit::NotForThisList;
    }
    writeLog('C', "Found diff update: %s", nodediff.c_str());
    std::optional<std::string> have = firstLineOf(list.path), wanted = firstLineOf(nodediff);
    return have && wanted && *have != *wanted ? NodediffFit::OtherHeader : NodediffFit::Applies;
}

// The failure of a nodediff made against a list of the current date that the pass does not have.
Failure missingReissue(const PassContext& ctx, const std::string& file, const DatedList& list,
                       const std::string& nodediff, int lookedAt) {
    std::string have = firstLineOf(list.path).value_or(""), wanted = firstLineOf(nodediff).value_or("");
    std::string haveCrc = headerCrcText(have), wantedCrc = headerCrcText(wanted);
    std::string needs = file + " was made against the list of " + isoDate(list.date) + " with CRC " + wantedCrc +
                        ", not against " + splitPath(list.path).name +
                        (haveCrc == wantedCrc ? " (its first line differs)" : " (CRC " + haveCrc + ")");
    const std::optional<std::string>& stem = ctx.nodelist().fullUpdateStem;
    std::string remedy = stem ? std::string(lookedAt > 0 ? "the full updates of that day hold another issue; " : "") +
                                    "a re-issue of that list among the full updates (" + *stem + "." +
                                    dayExtension(dayOfYear(list.date)) + ", plain or packed) would let the run go on"
                              : "a re-issue of that list would let the run go on, with a fullupdate statement "
                                "to take it from";
    return Failure{needs + "; " + remedy, needs + "; " + remedy};
}

// The reason an archive of the week was not used: the member it lacks, and what it holds.
std::string memberMissing(const std::string& name, int expected, const std::string& holds) {
    return "the archive holds no " + unpackedName(name, expected) + " (it holds " + holds + ")";
}

// Tries the nodediffs of `diffs` that produce the issue of day count `day`. A nodediff made
// against a same-date re-issue of the list is applied to that re-issue, taken from `fulls`, but
// only when no nodediff applies as it stands.
StepResult tryNodediffs(const PassContext& ctx, Workspace& work, UpdateFiles& diffs, UpdateFiles& fulls,
                        const DatedList& list, std::int32_t day) {
    StepResult result;
    int expected = dayOfYear(day);
    std::vector<std::pair<std::string, std::string>> madeAgainstReissue;  // update file, nodediff
    for (const std::string& name : diffs.list->names) {
        writeLog('a', "Checking %s%s", diffs.stem.directory.c_str(), name.c_str());
        PlainForm form = get_uncompressed_filename(ctx, work, diffs.stem.directory, name, expected);
        result.add(std::move(form.met));
        const std::optional<std::string>& nodediff = form.path;
        writeLog('a', "ufn is: %s", nodediff ? nodediff->c_str() : "(null)");
        std::string file = diffs.stem.directory + name;
        if (form.memberMissing) notUsed(result, file, memberMissing(name, expected, form.holds), -1, list.date, true);
        if (form.plainDate != -1 && !isDigit(name[name.size() - 3]))
            notUsed(result, file,
                    "no unpack signature matches it, and as a plain file it carries the header of the list of " +
                        isoDate(form.plainDate),
                    form.plainDate, list.date, false);
        if (!nodediff) continue;
        switch (judgeNodediff(result, list, file, *nodediff)) {
            case NodediffFit::Applies: {
                StepResult step = applyNodediffStep(ctx, work, list, *nodediff, file);
                result.add(std::move(step));
                if (result.installed) return result;
                break;
            }
            case NodediffFit::OtherHeader: madeAgainstReissue.emplace_back(file, *nodediff); break;
            case NodediffFit::NotForThisList: break;
        }
    }
    for (const auto& [file, nodediff] : madeAgainstReissue) {
        std::optional<std::string> wanted = firstLineOf(nodediff);
        ReissueSearch search;
        if (wanted)
            search = findReissuedList(ctx, work, fulls.stem.directory, fulls.list ? &*fulls.list : nullptr, list.date,
                                      *wanted);
        result.add(std::move(search.met));
        if (!search.found) {
            result.fail(missingReissue(ctx, file, list, nodediff, search.lookedAt));
            continue;
        }
        result.add(applyNodediffStep(ctx, work, list, nodediff, file, &*search.found));
        if (result.installed) return result;
    }
    return result;
}

// What the full lists of one week gave; a hard failure (a copy that failed) ends the stepping
// after the week.
struct FullListWeek {
    StepResult step;
    bool hardFailure = false;
};

// Tries the full lists of `fulls` for the issue of day count `day`.
FullListWeek tryFullLists(const PassContext& ctx, Workspace& work, UpdateFiles& fulls, const DatedList& list,
                          std::int32_t day) {
    FullListWeek week;
    std::optional<std::string> listLine;
    for (std::size_t j = 0; j < fulls.list->count() && !week.step.installed; ++j) {
        const std::string& name = fulls.list->names[j];
        writeLog('a', "Checking %s%s", fulls.stem.directory.c_str(), name.c_str());
        FullUpdateTry tried = try_full_update(ctx, work, &list, fulls.stem.directory, *fulls.list, j, day);
        week.step.add(std::move(tried.step));
        std::string file = fulls.stem.directory + name;
        switch (tried.outcome) {
            case FullUpdateOutcome::HardFailure: week.hardFailure = true; break;
            case FullUpdateOutcome::OldKept:
            case FullUpdateOutcome::Applied:
            case FullUpdateOutcome::NotApplied: break;
            case FullUpdateOutcome::MemberMissing:
                notUsed(week.step, file, memberMissing(name, dayOfYear(day), tried.holds), -1, list.date, true);
                break;
            case FullUpdateOutcome::OtherDay: {
                std::int32_t holds = fulls.list->julians[j];
                if (holds != list.date) {
                    notUsed(week.step, file, "it holds the list of " + isoDate(holds), holds, list.date, false);
                    break;
                }
                // The list we have, issued again under this later day, is current as issued; another
                // issue of its date that arrived before it was installed is an older one.
                if (!listLine) listLine = firstLineOf(list.path);
                if (tried.plain && firstLineOf(*tried.plain) == listLine)
                    week.step.note(IssuedAgain{file, day});
                else
                    writeLog('a', "%s not used: an earlier issue of the list of %s", file.c_str(),
                             isoDate(holds).c_str());
                break;
            }
        }
    }
    return week;
}

// Whether a nodediff of the update directories `diffs`, for a week after `list`'s date up to
// today, was made against the list's date: then the stepping decides what to apply (a nodediff
// that applies as it stands, or the re-issue it was made against).
bool nodediffStartsFrom(const PassContext& ctx, Workspace& work, UpdateFiles& diffs, const DatedList& list) {
    if (!diffs.list) return false;
    for (std::int32_t day = list.date + kWeek; day <= ctx.today; day += kWeek)
        for (const std::string& name : diffs.list->names) {
            if (matchDayExtension(name, dayOfYear(day)) == DayMatch::None) continue;
            PlainForm form = get_uncompressed_filename(ctx, work, diffs.stem.directory, name, dayOfYear(day));
            if (form.path && headerLineDaycount(firstLineOf(*form.path).value_or("")) == list.date) return true;
        }
    return false;
}

bool updateFailed(const StepResult& step) {
    for (const UpdateEvent& event : step.events)
        if (const StepFailed* failed = std::get_if<StepFailed>(&event); failed && failed->weight == FailureWeight::Update)
            return true;
    return false;
}

}  // namespace

UpdateRun do_update(const PassContext& ctx, Workspace& work, DatedList list, const struct timespec& installedAt,
                    ListWatch& watch) {
    writeLog('U', "do_update()");
    const NodelistDef& def = ctx.nodelist();
    UpdateRun run;
    StepResult& result = run.step;
    if (list.date == -1) {  // the reader said why
        run.failed = true;
        return run;
    }
    bool due = ctx.today - list.date >= kWeek;
    // Without update files anywhere, an update directory that cannot be read is the update's
    // failure; with some, only that of the files it may hold.
    UpdateFiles diffs = due ? findUpdateFiles(result, def.diffUpdateStem, FailureWeight::Candidate) : UpdateFiles{};
    UpdateFiles fulls = findUpdateFiles(result, def.fullUpdateStem, FailureWeight::Candidate);

    // A full list re-issued under the list's own date, on every run: full-list networks re-issue
    // their weekly list (a nodediff made against the list's date decides for itself, below).
    if (fulls.list) {
        FullListReissue reissue = findFullListReissue(ctx, work, fulls.stem.directory, *fulls.list, list, installedAt);
        result.add(std::move(reissue.met));
        if (!reissue.file.empty()) {
            if (due && nodediffStartsFrom(ctx, work, diffs, list)) {
                writeLog('C', "A nodediff starts from the list of %s: %s is left to it", isoDate(list.date).c_str(),
                         reissue.file.c_str());
            } else {
                watch.before(list);
                result.add(takeFullListReissue(ctx, reissue, list));
                if (result.installed) list = *result.installed;
            }
        }
    }
    if (!due) {
        writeLog('C', "%s younger than 7 days, no update necessary", list.path.c_str());
        run.failed = updateFailed(result);
        return run;
    }

    if (!diffs.list && !fulls.list && def.fullUpdateStem) {
        for (UpdateEvent& event : result.events)
            if (StepFailed* failed = std::get_if<StepFailed>(&event)) failed->weight = FailureWeight::Update;
        PlainUpdate plain = copyPlainFullUpdate(ctx, "do_update");
        bool failedBefore = result.failed();
        result.add(std::move(plain.step));
        // An update directory that cannot be read, or a copy that failed, is a failure; nothing
        // arrived yet is none: the list's age alone decides.
        if (!plain.done && !result.failed() && !failedBefore && ctx.today - list.date > ctx.options.staleAfter)
            result.note(ListStale{});
        run.failed = updateFailed(result);
        return run;
    }

    bool hardFailure = false;
    std::int32_t reissueDay = -1;
    std::int32_t day = list.date + kWeek;
    while (day <= ctx.today) {
        // Nodediffs are looked at in every week, not only the first after the list's date:
        // networks issue nodediffs that span several weeks. A nodediff still applies only when
        // its header date is the list's date.
        if (diffs.list || fulls.list) watch.before(list);
        StepResult week;
        if (diffs.list) week = tryNodediffs(ctx, work, diffs, fulls, list, day);
        FullListWeek fullWeek;
        if (!week.installed && fulls.list) {
            fullWeek = tryFullLists(ctx, work, fulls, list, day);
            hardFailure = hardFailure || fullWeek.hardFailure;
            week.add(std::move(fullWeek.step));
        }
        for (const UpdateEvent& event : week.events)
            if (const IssuedAgain* again = std::get_if<IssuedAgain>(&event)) reissueDay = std::max(reissueDay, again->day);
        std::optional<DatedList> installed = week.installed;
        result.add(std::move(week));
        if (!installed) {
            if (fullWeek.hardFailure) break;
            day += kWeek;
            continue;
        }
        // Each step hands back the list it made, checked to be later than the one before.
        list = *installed;
        day = list.date + kWeek;
        reissueDay = -1;
    }

    // A list issued again under a later day counts from that day.
    std::int32_t asIssued = std::max(list.date, reissueDay);
    if (ctx.today - asIssued > ctx.options.staleAfter) {
        writeLog('B', "%s is more than %s old, but still no way to update it", list.path.c_str(),
                 staleAfterWords(ctx.options.staleAfter).c_str());
        result.note(ListStale{});
    }
    run.failed = hardFailure || updateFailed(result);
    return run;
}
