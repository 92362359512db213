#include "src/lrenew/nodediff_step.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include "helpers/copy_file.h"
#include "helpers/env.h"
#include "helpers/file_handle.h"
#include "helpers/log.h"
#include "helpers/path_parts.h"
#include "helpers/text.h"
#include "nodelist/day_numbers.h"
#include "nodelist/header_date.h"
#include "nodelist/list_names.h"
#include "nodelist/nodelist_header.h"
#include "src/lrenew/full_update.h"
#include "src/lrenew/list_place.h"
#include "src/lrenew/taken_files.h"

namespace {

// Days after today up to which a list's date is still taken (an issue published early). A list
// dated further ahead would stay "younger than 7 days" for good, and no later issue would ever
// be applied.
constexpr std::int32_t kFutureDaysAllowed = 14;

// Why the list `made` from update file `file` may not replace `list`, or none when it may: its
// header must state a CRC it passes, and a date later than `list`'s and not in the future.
std::optional<Failure> refusalOf(const PassContext& ctx, const std::string& made, std::int32_t& date,
                                 const std::string& file, const DatedList& list) {
    if (!env().linkStatus(made)) {
        std::string words = file + ": the diff processor ended with 0 but wrote no new list";
        return Failure{words, words};
    }
    date = read_header_date(made);
    FileHandle opened(env().openWithoutWaiting(made, OpenMode::Read, false));
    ListCrcCheck crc = opened.isOpen() ? checkListCrc(opened.fd()) : ListCrcCheck{true};
    std::string refusal;
    if (date == -1)
        refusal = file + " makes a list whose header gives no date";
    else if (!crc.hasCrc)
        refusal = file + " makes a list whose header states no CRC";
    else if (!crc.passes())
        refusal = file + " makes a list that fails its CRC check";
    else if (date <= list.date)
        refusal = file + " makes a list dated " + isoDate(date) + ", not later than " + splitPath(list.path).name +
                  " of " + isoDate(list.date);
    else if (date - ctx.today > kFutureDaysAllowed) {
        std::string dated = isoDate(date), today = isoDate(ctx.today);
        return Failure{file + " would install a list dated " + dated + ", more than " +
                           std::to_string(kFutureDaysAllowed) + " days after today (" + today + "): not taken",
                       file + " would install a list dated " + dated + ", after today " + today};
    } else
        return std::nullopt;
    return Failure{refusal + ": not installed", refusal};
}

// The list the differ works on, in the step directory `step`, under the list's own name: a further
// name of `list` (a copy where it cannot have one), or the re-issue the nodediff was made against,
// checked as a full list is.
Made<std::string> stageBase(const DatedList& list, const Reissue* reissue, const std::string& step) {
    std::string name = splitPath(list.path).name;
    if (reissue) {
        StagedList staged = stageCheckedList(reissue->plain, reissue->file, step, name, list.date, list.path);
        if (!staged.path) return *staged.failure;
        return *staged.path;
    }
    if (env().linkFile(list.path, step + name)) return step + name;
    FileHandle in(env().openWithoutWaiting(list.path, OpenMode::Read, false));
    std::optional<FileStatus> st = in.isOpen() ? env().fileStatus(in.fd()) : std::nullopt;
    if (!st || !copyOpenFileTo(in.fd(), st->size, kNoDirectory, step + name, 0600, &*st)) {
        std::string reason = std::strerror(errno);
        return Failure{"Cannot copy " + list.path + " to " + step + name + ": " + reason,
                       "cannot copy " + list.path + " to " + step + name + ": " + reason};
    }
    return step + name;
}

}  // namespace

StepResult applyNodediffStep(const PassContext& ctx, Workspace& work, const DatedList& list,
                             const std::string& nodediff, const std::string& file, const Reissue* reissue) {
    StepResult result;
    Made<std::string> step = work.makeDirectory("step");
    if (!step) {
        result.fail(*step.failure);
        return result;
    }
    // The differ works on a copy: what it writes lands in the step directory, and its -n removes
    // only that copy, so the list survives until its successor is known good.
    Made<std::string> base = stageBase(list, reissue, *step.value);
    if (!base) {
        result.fail(*base.failure);
        return result;
    }
    // The differ reads a private copy of the nodediff, made from the file as it was checked: no
    // link, FIFO or other file swapped in after the check reaches it.
    Made<std::string> diff = nodediff.rfind(work.path(), 0) == 0 ? Made<std::string>(nodediff)
                                                                  : takeUpdateFile(work, nodediff);
    if (!diff) {
        if (diff.failure) result.fail(*diff.failure);
        return result;
    }
    DifferEnd end = ctx.lists.runDiffer(ctx, *base.value, *diff.value);
    if (end.code != 0) {
        if (end.ended) writeLog('A', "%s", end.ended->logged.c_str());
        std::string reason = end.ended ? end.ended->reason
                                       : ctx.differ + " returned exit code " + std::to_string(end.code) + " for " +
                                             file + (end.reason.empty() ? std::string() : ": " + end.reason);
        reason = namedAsTaken(namedAsTaken(reason, *diff.value, file), *base.value, reissue ? reissue->file : list.path);
        result.fail(Failure{"Diff processor returned exit code '" + std::to_string(end.code) + "'", reason});
        return result;
    }
    std::string made = newListName(*base.value, *diff.value);
    std::int32_t date = -1;
    if (std::optional<Failure> refusal = refusalOf(ctx, made, date, file, list)) {
        result.fail(*refusal);
        return result;
    }
    // Renamed into place (copied where the step directory is on another file system).
    NameList rename = [&made](const std::string& target, const std::function<void()>& beforeNaming,
                              const std::function<void()>& whileNamed) {
        beforeNaming();
        if (!env().renameFile(made, target) && !(errno == EXDEV && copy_file(made, target, true) == 0)) {
            std::string reason = std::strerror(errno);
            return Naming{false, Failure{"Cannot create '" + target + "': " + reason, "cannot create " + target + ": " + reason}};
        }
        whileNamed();
        return Naming{true, std::nullopt};
    };
    StepResult installed = installList(ctx, splitPath(made).name, date, &list, FailureWeight::Candidate, rename);
    if (installed.installed && reissue) {
        std::string crc = headerCrcText(firstLineOf(reissue->plain).value_or(""));
        std::string taken = reissue->file + " of " + isoDate(list.date) + " (CRC " + crc + ")";
        writeLog('C', "Taken the re-issued list %s in place of %s", taken.c_str(), list.path.c_str());
        result.note(FileApplied{reissue->file});
        result.note(ReissueUsed{taken});
    }
    result.add(std::move(installed));
    if (result.installed) result.note(FileApplied{file});
    return result;
}

std::string headerCrcText(const std::string& line) {
    std::size_t at = line.find(':');
    if (at == std::string::npos) return "none";
    while (at < line.size() && line[at] != '\n' && !isDigit(line[at])) ++at;
    std::size_t end = at;
    while (end < line.size() && isDigit(line[end])) ++end;
    return end > at ? line.substr(at, end - at) : std::string("none");
}
