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
#include "src/lrenew/children.h"
#include "src/lrenew/full_update.h"
#include "src/lrenew/taken_files.h"
#include "src/lrenew/node_watch.h"
#include "src/lrenew/nodediff_step.h"
#include "src/lrenew/nodelist_discovery.h"
#include "src/lrenew/reissued_list.h"
#include "src/lrenew/unpacking.h"

namespace {

// A list this many days old or younger needs no update.
constexpr std::int32_t kWeek = 7;

// The update files found for one stem.
struct UpdateFiles {
    PathParts stem;
    std::optional<FileList> list;
};

UpdateFiles findUpdateFiles(UpdatePass& pass, const std::optional<std::string>& stem) {
    UpdateFiles files;
    if (!stem) return files;
    files.stem = splitPath(*stem, kStemSeparators);
    std::string problem;
    files.list = find_nodelistfiles(files.stem.directory, files.stem.name, true, &problem);
    if (!problem.empty()) pass.fail(problem);
    return files;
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

NodediffFit judgeNodediff(UpdatePass& pass, const std::string& instance, std::int32_t current,
                          const std::string& file, const std::string& nodediff) {
    std::string problem;
    std::int32_t date = read_header_date(nodediff, &problem);
    if (date == -1) pass.fail(problem);
    if (date != current) {
        writeLog('C', "%s is not applicable to %s", instance.c_str(), nodediff.c_str());
        if (date != -1)
            pass.notUsed(file, looksLikeNodediff(nodediff)
                                   ? "a nodediff for the list of " + isoDate(date) + ", not for " +
                                         splitPath(instance).name + " of " + isoDate(current)
                                   : "a full list of " + isoDate(date) + ", not a nodediff");
        return NodediffFit::NotForThisList;
    }
    writeLog('C', "Found diff update: %s", nodediff.c_str());
    std::optional<std::string> have = firstLineOf(instance), wanted = firstLineOf(nodediff);
    return have && wanted && *have != *wanted ? NodediffFit::OtherHeader : NodediffFit::Applies;
}

// The failure of a nodediff made against a list of the current date that the pass does not have.
void reportMissingReissue(UpdatePass& pass, const std::string& file, const std::string& instance,
                          std::int32_t current, const std::string& nodediff, int lookedAt) {
    std::string have = firstLineOf(instance).value_or(""), wanted = firstLineOf(nodediff).value_or("");
    std::string haveCrc = headerCrcText(have), wantedCrc = headerCrcText(wanted);
    std::string needs = file + " was made against the list of " + isoDate(current) + " with CRC " + wantedCrc +
                        ", not against " + splitPath(instance).name +
                        (haveCrc == wantedCrc ? " (its first line differs)" : " (CRC " + haveCrc + ")");
    const std::optional<std::string>& stem = pass.nodelist().fullUpdateStem;
    std::string remedy = stem ? std::string(lookedAt > 0 ? "the full updates of that day hold another issue; " : "") +
                                    "a re-issue of that list among the full updates (" + *stem + "." +
                                    dayExtension(dayOfYear(current)) + ", plain or packed) would let the run go on"
                              : "a re-issue of that list would let the run go on, with a fullupdate statement "
                                "to take it from";
    writeLog('A', "%s; %s", needs.c_str(), remedy.c_str());
    pass.fail(needs + "; " + remedy);
}

// A step that changed the list: the list it installed, and whether it failed all the same (the
// old list could not be removed; the stepping goes on from the new one).
struct Step {
    DatedList list;
    bool failedOnTheWay = false;
};

// Tries the nodediffs of `diffs` that produce the issue of day count `day`; the step made, with
// the update file applied recorded, or none. A nodediff made against a same-date re-issue of the
// list gets that re-issue from `fulls` first (and `instance` becomes it), but only when no
// nodediff applies as it stands.
std::optional<Step> tryNodediffs(UpdatePass& pass, UpdateFiles& diffs, UpdateFiles& fulls, std::string& instance,
                                 std::int32_t current, std::int32_t day) {
    int expected = dayOfYear(day);
    std::vector<std::pair<std::string, std::string>> madeAgainstReissue;  // update file, nodediff
    for (const std::string& name : diffs.list->names) {
        writeLog('a', "Checking %s%s", diffs.stem.directory.c_str(), name.c_str());
        PlainForm form = get_uncompressed_filename(pass, diffs.stem.directory, name, expected);
        const std::optional<std::string>& nodediff = form.path;
        writeLog('a', "ufn is: %s", nodediff ? nodediff->c_str() : "(null)");
        std::string file = diffs.stem.directory + name;
        if (form.memberMissing) pass.notUsed(file, "the archive holds no " + unpackedName(name, expected));
        if (form.plainDate != -1 && !isDigit(name[name.size() - 3]))
            pass.notUsed(file, "no unpack signature matches it, and as a plain file it carries the header of "
                               "the list of " + isoDate(form.plainDate));
        if (!nodediff) continue;
        switch (judgeNodediff(pass, instance, current, file, *nodediff)) {
            case NodediffFit::Applies:
                if (std::optional<DatedList> made = applyNodediffStep(pass, instance, current, *nodediff, file)) {
                    pass.report.applied.push_back(file);
                    return Step{*made};
                }
                break;
            case NodediffFit::OtherHeader: madeAgainstReissue.emplace_back(file, *nodediff); break;
            case NodediffFit::NotForThisList: break;
        }
    }
    for (const auto& [file, nodediff] : madeAgainstReissue) {
        std::optional<std::string> wanted = firstLineOf(nodediff);
        ReissueSearch reissue;
        if (wanted)
            reissue = takeReissuedList(pass, fulls.stem.directory, fulls.list ? &*fulls.list : nullptr, instance,
                                       current, *wanted);
        if (!reissue.instance) {
            reportMissingReissue(pass, file, instance, current, nodediff, reissue.lookedAt);
            continue;
        }
        instance = *reissue.instance;
        pass.listIs(instance, current);
        if (std::optional<DatedList> made = applyNodediffStep(pass, instance, current, nodediff, file)) {
            pass.report.applied.push_back(file);
            return Step{*made};
        }
    }
    return std::nullopt;
}

// What the full lists of one week gave: the step made, or none; a hard failure (a copy that
// failed) ends the stepping after the week.
struct FullListWeek {
    std::optional<Step> step;
    bool hardFailure = false;
};

// Tries the full lists of `fulls` for the issue of day count `day`.
FullListWeek tryFullLists(UpdatePass& pass, UpdateFiles& fulls, const std::string& instance, std::int32_t current,
                          std::int32_t day) {
    FullListWeek week;
    DatedList list{instance, current};
    for (std::size_t j = 0; j < fulls.list->count() && !week.step; ++j) {
        writeLog('a', "Checking %s%s", fulls.stem.directory.c_str(), fulls.list->names[j].c_str());
        FullUpdateResult tried = try_full_update(pass, &list, fulls.stem.directory, *fulls.list, j, day);
        switch (tried.outcome) {
            case FullUpdateOutcome::HardFailure:
                week.hardFailure = true;
                break;
            case FullUpdateOutcome::OldKept:
                week.step = Step{*tried.installed, true};
                break;
            case FullUpdateOutcome::Applied:
                week.step = Step{*tried.installed};
                break;
            case FullUpdateOutcome::NotApplied: break;
            case FullUpdateOutcome::MemberMissing:
                pass.notUsed(fulls.stem.directory + fulls.list->names[j],
                             "the archive holds no " + unpackedName(fulls.list->names[j], dayOfYear(day)));
                break;
            case FullUpdateOutcome::OtherDay: {
                std::string file = fulls.stem.directory + fulls.list->names[j];
                std::int32_t holds = fulls.list->julians[j];
                if (holds == current) {
                    // The list we have, issued again under this later day: it is current as issued.
                    if (day > pass.report.reissueDay) {
                        pass.report.reissuedAs = file;
                        pass.report.reissueDay = day;
                    }
                } else {
                    pass.notUsed(file, "it holds the list of " + isoDate(holds) + ", not of " + isoDate(day));
                }
                break;
            }
        }
    }
    return week;
}

}  // namespace

UpdateResult do_update(UpdatePass& pass, std::string instancePath, std::int32_t current) {
    writeLog('U', "do_update()");
    const NodelistDef& def = pass.nodelist();
    NodelistReport& report = pass.report;
    std::string instance = std::move(instancePath);
    if (current == -1) return UpdateResult::Failed;  // the reader said why
    if (pass.today - current < kWeek) {
        writeLog('C', "%s younger than 7 days, no update necessary", instance.c_str());
        return UpdateResult::Succeeded;
    }

    UpdateFiles diffs = findUpdateFiles(pass, def.diffUpdateStem);
    UpdateFiles fulls = findUpdateFiles(pass, def.fullUpdateStem);

    if (!diffs.list && !fulls.list && def.fullUpdateStem) {
        if (copyPlainFullUpdate(pass, "do_update")) return UpdateResult::Succeeded;
        // An update directory that cannot be read, or a copy that failed, is a failure; nothing
        // arrived yet is none: the list's age alone decides.
        if (report.failure) return UpdateResult::Failed;
        report.staleWarning = pass.today - current > pass.options.staleAfter;
        return UpdateResult::Succeeded;
    }

    UpdateResult result = UpdateResult::Succeeded;
    std::int32_t day = current + kWeek;
    while (day <= pass.today) {
        // Nodediffs are looked at in every week, not only the first after the list's date:
        // networks issue nodediffs that span several weeks. A nodediff still applies only when
        // its header date is the list's date.
        std::optional<Step> step;
        if (diffs.list) step = tryNodediffs(pass, diffs, fulls, instance, current, day);
        FullListWeek week;
        if (!step && fulls.list) {
            week = tryFullLists(pass, fulls, instance, current, day);
            step = week.step;
            if (week.hardFailure) result = UpdateResult::Failed;
        }
        if (!step) {
            if (week.hardFailure) break;
            day += kWeek;
            continue;
        }
        // Each step hands back the list it made, checked to be later than the one before.
        if (step->failedOnTheWay) result = UpdateResult::Failed;
        instance = step->list.path;
        current = step->list.date;
        pass.listIs(instance, current);
        day = current + kWeek;
        report.reissuedAs.reset();
        report.reissueDay = -1;
    }

    // A list issued again under a later day counts from that day.
    std::int32_t asIssued = std::max(current, report.reissueDay);
    if (pass.today - asIssued > pass.options.staleAfter) {
        writeLog('B', "%s is more than %s old, but still no way to update it", instance.c_str(),
                 staleAfterWords(pass.options.staleAfter).c_str());
        report.staleWarning = true;
    }
    return result;
}
