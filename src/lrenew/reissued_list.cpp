/*
 * Looks for lists issued again under a date already seen, by unpacking full-update files named for
 * a day and comparing their first header lines. findReissuedList serves a nodediff: it returns the
 * first file of the current day whose unpacked first line equals the one the nodediff expects.
 * findFullListReissue scans from the installed list's date to today for newer issues of the same
 * date that pass their CRC, and keeps the one modified last; takeFullListReissue then installs it.
 * Each search gathers what unpacking met into its StepResult.
 */
#include "src/lrenew/reissued_list.h"

#include <vector>

#include "helpers/env.h"
#include "helpers/file_handle.h"
#include "helpers/log.h"
#include "helpers/text.h"
#include "nodelist/day_numbers.h"
#include "nodelist/header_date.h"
#include "nodelist/nodelist_header.h"
#include "src/lrenew/full_update.h"
#include "src/lrenew/unpacking.h"

namespace {

// Strictly later: seconds decide and nanoseconds break a tie, so {5,0} is later than
// {4,999999999}, and equal times are not later.
bool later(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// A list of the current date found among the full updates.
struct Candidate {
    std::string plain, file, firstLine;
    struct timespec modified {};
};

// Whether the list at `plain` states a CRC in its header and passes it.
bool passesItsCrc(const std::string& plain) {
    // A list that cannot be opened counts as failing, as does one whose header states no CRC.
    FileHandle file(env().openWithoutWaiting(plain, OpenMode::Read, false));
    if (!file.isOpen()) return false;
    ListCrcCheck crc = checkListCrc(file.fd());
    return crc.hasCrc && crc.passes();
}

}  // namespace

ReissueSearch findReissuedList(const PassContext& ctx, Workspace& work, const std::string& directory,
                               FileList* fulls, std::int32_t current, const std::string& wanted) {
    ReissueSearch search;
    // With no full update there is nothing to look at: lookedAt stays 0 and nothing is found.
    if (!fulls) return search;
    int day = dayOfYear(current);
    for (const std::string& name : fulls->names) {
        if (matchDayExtension(name, day) == DayMatch::None) continue;
        ++search.lookedAt;
        writeLog('a', "Checking %s%s for the list the nodediff was made against", directory.c_str(), name.c_str());
        PlainForm form = get_uncompressed_filename(ctx, work, directory, name, day);
        search.met.add(std::move(form.met));
        // A file that did not unpack, or whose first line differs, is passed over, but what its
        // unpacking met is kept.
        if (!form.path || firstLineOf(*form.path) != wanted) continue;
        writeLog('C', "Found the re-issued list: %s", form.path->c_str());
        search.found = Reissue{*form.path, directory + name};
        return search;
    }
    return search;
}

FullListReissue findFullListReissue(const PassContext& ctx, Workspace& work, const std::string& directory,
                                    FileList& fulls, const DatedList& list, const struct timespec& installedAt) {
    FullListReissue found;
    std::optional<std::string> installedLine = firstLineOf(list.path);
    // Without the installed header line or a known date (-1), there is nothing to compare a
    // candidate against.
    if (!installedLine || list.date == -1) return found;
    std::optional<Candidate> latest;
    for (const std::string& name : fulls.names) {
        // Each name is judged at the first day, from the list's date to today, that it is named
        // for. Every outcome below except a failed unpacking breaks out to the next name.
        for (std::int32_t day = list.date; day <= ctx.today; ++day) {
            if (matchDayExtension(name, dayOfYear(day)) == DayMatch::None) continue;
            std::string file = directory + name;
            std::optional<FileStatus> st = env().linkStatus(file);
            // Only what arrived after the list was installed can be a later issue.
            if (!st || !later(st->modifyTime, installedAt)) break;
            PlainForm form = get_uncompressed_filename(ctx, work, directory, name, dayOfYear(day));
            found.met.add(std::move(form.met));
            if (!form.path) continue;
            std::optional<std::string> line = firstLineOf(*form.path);
            // The same first line means the same issue, and another header date means another
            // list, not a re-issue.
            if (!line || *line == *installedLine || headerLineDaycount(*line) != list.date) break;
            if (!passesItsCrc(*form.path)) {
                writeLog('B', "%s holds a list of %s that fails its CRC check: not taken as its re-issue",
                         file.c_str(), isoDate(list.date).c_str());
                break;
            }
            // Of several re-issues, the one whose update file was modified last wins; on equal
            // times the earlier name stays.
            if (!latest || later(st->modifyTime, latest->modified))
                latest = Candidate{*form.path, file, *line, st->modifyTime};
            break;
        }
    }
    if (!latest) return found;
    found.plain = latest->plain;
    found.file = latest->file;
    found.newCrc = headerCrcText(latest->firstLine);
    found.oldCrc = headerCrcText(*installedLine);
    writeLog('C', "Found the re-issued list %s of %s (CRC %s); the list installed has CRC %s", found.file.c_str(),
             isoDate(list.date).c_str(), found.newCrc.c_str(), found.oldCrc.c_str());
    return found;
}

StepResult takeFullListReissue(const PassContext& ctx, const FullListReissue& reissue,
                               const DatedList& list) {
    StepResult installed = installFullList(ctx, reissue.plain, reissue.file,
                                           ctx.listName(dayOfYear(list.date)), list.date, &list);
    // The replacement is noted only when the install succeeded, carrying both CRCs.
    if (installed.installed) installed.note(ReissueReplaced{reissue.file, reissue.newCrc, reissue.oldCrc});
    return installed;
}
