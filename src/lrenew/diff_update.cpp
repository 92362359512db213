#include "src/lrenew/diff_update.h"

#include <algorithm>
#include <optional>

#include "helpers/env.h"
#include "helpers/log.h"
#include "helpers/path_parts.h"
#include "nodelist/day_numbers.h"
#include "src/lrenew/child_output.h"
#include "src/lrenew/full_update.h"
#include "src/lrenew/future_date.h"
#include "src/lrenew/inbound_limits.h"
#include "src/lrenew/node_watch.h"
#include "src/lrenew/nodelist_discovery.h"
#include "src/lrenew/staged_lists.h"
#include "src/lrenew/unpacking.h"

namespace {

// A list this many days old or younger needs no update.
constexpr std::int32_t kWeek = 7;
// A list more than this many days old that could not be updated is reported.
constexpr std::int32_t kTwoWeeks = 14;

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

// Runs the differ on `nodediff` when its header shows it applies to a list of day `current`;
// true when the differ wrote the new list.
bool runDiffer(UpdatePass& pass, const std::string& instance, std::int32_t current,
               const std::string& nodediff) {
    std::string problem;
    std::int32_t date = read_header_date(nodediff, &problem);
    if (date == -1) pass.fail(problem);
    if (date != current) {
        writeLog('C', "%s is not applicable to %s", instance.c_str(), nodediff.c_str());
        return false;
    }
    writeLog('C', "Found diff update: %s", nodediff.c_str());
    if (refuseFutureList(pass, nodediff, nodediffNewDate(instance, nodediff))) return false;
    watchBeforeChange(pass, instance);
    if (pass.dryRun) {
        // The differ's work done here, into the private directory: same checks, nothing installed.
        std::optional<std::string> refusal = stageNodediff(pass, instance, nodediff);
        if (refusal) pass.fail("lpatch would refuse " + nodediff + ": " + *refusal);
        return !refusal;
    }
    const std::string& differ = pass.differ;
    std::string commandLine = differ + " -n " + instance + " " + nodediff;
    writeLog('6', "Executing diff processor (%s)", commandLine.c_str());
    // The differ's last words (before "Processing aborted.") say why it refused.
    std::string reason;
    ChildOutput toLog = childOutputToLog();
    ChildOutput output;
    if (toLog)
        output = [&](std::string_view line) {
            toLog(line);
            if (line != "Processing aborted." && !line.empty()) reason = line;
        };
    ChildLimits limits = differLimits();
    ChildEnd end;
    int code = env().runProgram({differ, "-n", instance, nodediff}, output, limits, &end);
    reportChildEnd(pass, "The diff processor", limits, end);
    if (code != 0) {
        writeLog('A', "Diff processor returned exit code '%d'", code);
        if (!end.timedOut)  // a time limit reached is the reason already recorded
            pass.fail(differ + " returned exit code " + std::to_string(code) + " for " + nodediff +
                      (reason.empty() ? std::string() : ": " + reason));
        return false;
    }
    return true;
}

// Tries the nodediffs of `diffs` that produce the issue of day of year `expected`; the update
// file applied, or none.
std::optional<std::string> tryNodediffs(UpdatePass& pass, UpdateFiles& diffs,
                                        const std::string& instance, std::int32_t current,
                                        int expected) {
    for (const std::string& name : diffs.list->names) {
        writeLog('a', "Checking %s%s", diffs.stem.directory.c_str(), name.c_str());
        std::optional<std::string> nodediff =
            get_uncompressed_filename(pass, diffs.stem.directory, name, expected);
        writeLog('a', "ufn is: %s", nodediff ? nodediff->c_str() : "(null)");
        if (nodediff && runDiffer(pass, instance, current, *nodediff))
            return diffs.stem.directory + name;
    }
    return std::nullopt;
}

// Tries the full lists of `fulls` for the issue of day count `day`: whether one was applied, and
// whether a hard failure happened.
struct FullListStep {
    bool applied = false;
    bool hardFailure = false;
};

FullListStep tryFullLists(UpdatePass& pass, UpdateFiles& fulls, const std::string& instance,
                          std::int32_t current, std::int32_t day, int& result) {
    FullListStep step;
    for (std::size_t j = 0; j < fulls.list->count() && !step.applied; ++j) {
        writeLog('a', "Checking %s%s", fulls.stem.directory.c_str(), fulls.list->names[j].c_str());
        switch (try_full_update(pass, &instance, fulls.stem.directory, *fulls.list, j, day)) {
            case FullUpdateOutcome::HardFailure:
                result = 0;
                step.hardFailure = true;
                break;
            case FullUpdateOutcome::OldKept:
                result = 0;
                step.applied = true;
                break;
            case FullUpdateOutcome::Applied:
                step.applied = true;
                break;
            case FullUpdateOutcome::NotApplied:
                // The list we have, issued again under this later day: it is current as issued.
                if (fulls.list->julians[j] == current && day > pass.report.reissueDay &&
                    matchDayExtension(fulls.list->names[j], dayOfYear(day)) != DayMatch::None) {
                    pass.report.reissuedAs = fulls.stem.directory + fulls.list->names[j];
                    pass.report.reissueDay = day;
                }
                break;
        }
    }
    return step;
}

}  // namespace

int do_update(UpdatePass& pass, std::string instancePath) {
    writeLog('U', "do_update()");
    const NodelistDef& def = pass.nodelist();
    NodelistReport& report = pass.report;
    std::optional<std::string> instance = std::move(instancePath);
    std::string problem;
    std::int32_t current = read_header_date(*instance, &problem);
    report.finalInstance = instance;
    report.finalDate = current;
    if (current == -1) {
        pass.fail(problem);
        return 0;
    }
    if (pass.today - current < kWeek) {
        writeLog('C', "%s younger than 7 days, no update necessary", instance->c_str());
        return 1;
    }

    UpdateFiles diffs = findUpdateFiles(pass, def.diffUpdateStem);
    UpdateFiles fulls = findUpdateFiles(pass, def.fullUpdateStem);

    if (!diffs.list && !fulls.list && def.fullUpdateStem) {
        if (copyPlainFullUpdate(pass, "do_update")) return 1;
        // An update directory that cannot be read, or a copy that failed, is a failure; nothing
        // arrived yet is none: the list's age alone decides.
        if (report.failure) return 0;
        report.staleWarning = pass.today - current > kTwoWeeks;
        return 1;
    }

    int result = 1;
    std::int32_t day = current + kWeek;
    while (day <= pass.today && instance) {
        int expected = dayOfYear(day);
        // Nodediffs are looked at in every week, not only the first after the list's date:
        // networks issue nodediffs that span several weeks. A nodediff still applies only when
        // its header date is the list's date.
        std::optional<std::string> used;
        if (diffs.list) used = tryNodediffs(pass, diffs, *instance, current, expected);
        FullListStep step;
        if (!used && fulls.list) step = tryFullLists(pass, fulls, *instance, current, day, result);

        if (!used && !step.applied) {
            if (step.hardFailure) break;
            day += kWeek;
            continue;
        }
        if (used) report.applied.push_back(*used);

        instance = newestInstance(pass);
        if (!instance) {
            writeLog('A', "Instance of nodelist %s vanished during update!?", def.name.c_str());
            pass.fail("the list vanished during the update");
            result = 0;  // the list that was there is gone: never report that as success
            break;
        }
        std::int32_t date = read_header_date(*instance, &problem);
        if (date == -1) {
            pass.fail(problem);
            instance.reset();
            result = 0;
            break;
        }
        if (date <= current) {
            writeLog('A', "Nodelist %s still as old as before!?", instance->c_str());
            pass.fail(*instance + " is still as old as before");
            result = 0;
            break;
        }
        current = date;
        day = current + kWeek;
        report.reissuedAs.reset();
        report.reissueDay = -1;
    }

    report.finalInstance = instance;
    report.finalDate = instance ? current : -1;
    // A list issued again under a later day counts from that day.
    std::int32_t asIssued = std::max(current, report.reissueDay);
    if (pass.today - asIssued > kTwoWeeks) {
        writeLog('B', "%s is more than two weeks old, but still no way to update it",
                 instance ? instance->c_str() : "(null)");
        report.staleWarning = true;
    }
    return result;
}
