#include "src/lrenew/nodediff_step.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "helpers/copy_file.h"
#include "helpers/env.h"
#include "helpers/file_handle.h"
#include "helpers/file_helpers.h"
#include "helpers/log.h"
#include "helpers/path_parts.h"
#include "nodelist/day_numbers.h"
#include "nodelist/header_date.h"
#include "nodelist/list_names.h"
#include "nodelist/nodediff_application.h"
#include "nodelist/nodelist_header.h"
#include "src/lrenew/children.h"
#include "src/lrenew/taken_files.h"
#include "src/lrenew/node_watch.h"
#include "src/lrenew/nodelist_discovery.h"
#include "src/lrenew/staged_lists.h"

namespace {

// Days after today up to which a list's date is still taken (an issue published early). A list
// dated further ahead would stay "younger than 7 days" for good, and no later issue would ever
// be applied.
constexpr std::int32_t kFutureDaysAllowed = 14;

// True when `date`, the date of the list `file` would install, lies more than kFutureDaysAllowed
// days after the pass's date: logged at 'A' with both dates and recorded as the failure of `file`.
bool refuseFutureList(UpdatePass& pass, const std::string& file, std::int32_t date) {
    if (date - pass.today <= kFutureDaysAllowed) return false;
    std::string dated = isoDate(date), today = isoDate(pass.today);
    writeLog('A', "%s would install a list dated %s, more than %d days after today (%s): not taken",
             file.c_str(), dated.c_str(), int(kFutureDaysAllowed), today.c_str());
    pass.fail(file + " would install a list dated " + dated + ", after today " + today);
    return true;
}

// The differ's last words before "Processing aborted." say why it refused: each line it writes
// but that one and empty ones becomes `reason`.
void keepDiffersWords(std::string_view line, std::string& reason) {
    if (!line.empty() && line != "Processing aborted.") reason = line;
}

// How making the new list ended.
struct DifferEnd {
    int code = 0;               ///< the differ's exit code: 0 when it wrote the new list
    std::string reason;         ///< the differ's last words (before "Processing aborted.")
    bool limitReached = false;  ///< its failure is recorded already (a time limit)
};

// Runs the differ on `list` (a copy in a work directory, which its -n removes) and `nodediff`.
DifferEnd runDiffer(UpdatePass& pass, const std::string& list, const std::string& nodediff) {
    DifferEnd result;
    const std::string& differ = pass.differ;
    std::string commandLine = differ + " -n " + list + " " + nodediff;
    writeLog('6', "Executing diff processor (%s)", commandLine.c_str());
    ChildOutput toLog = childOutputToLog();
    ChildOutput output;
    if (toLog)
        output = [&](std::string_view line) {
            toLog(line);
            keepDiffersWords(line, result.reason);
        };
    ChildLimits limits = commandLimits();
    ChildEnd end;
    result.code = env().runProgram({differ, "-n", list, nodediff}, output, limits, &end);
    reportChildEnd(pass, "The diff processor", limits, end);
    result.limitReached = end.timedOut || end.stopped;
    return result;
}

// The differ's work done here, for a dry run, by the differ's own code: the new list is written
// beside `list`, which is removed as -n removes it.
DifferEnd writeWithTheDiffersCode(const std::string& list, const std::string& nodediff) {
    NodediffResult applied = applyNodediff({list, nodediff, true, false});
    DifferEnd result;
    result.code = applied.ok ? 0 : 8;
    std::string_view messages = applied.messages;
    while (!messages.empty()) {
        std::size_t end = messages.find('\n');
        keepDiffersWords(messages.substr(0, end), result.reason);
        messages.remove_prefix(end == std::string_view::npos ? messages.size() : end + 1);
    }
    return result;
}

// The date of the list `made` from update file `file` when it may replace `instance`, of day count
// `current`: its header states a CRC it passes, and a date later than `current` and not in the
// future. A refusal is logged and recorded, and gives none.
std::optional<std::int32_t> acceptedDate(UpdatePass& pass, const std::string& made, const std::string& file,
                                         const std::string& instance, std::int32_t current) {
    if (!env().linkStatus(made)) {
        std::string refusal = file + ": the diff processor ended with 0 but wrote no new list";
        writeLog('A', "%s", refusal.c_str());
        pass.fail(refusal);
        return std::nullopt;
    }
    std::int32_t date = read_header_date(made);
    FileHandle list(env().openFile(made, OpenMode::Read));
    ListCrcCheck crc = list.isOpen() ? checkListCrc(list.fd()) : ListCrcCheck{};
    std::string refusal;
    if (date == -1)
        refusal = file + " makes a list whose header gives no date";
    else if (!crc.hasCrc)
        refusal = file + " makes a list whose header states no CRC";
    else if (!crc.passes())
        refusal = file + " makes a list that fails its CRC check";
    else if (date <= current)
        refusal = file + " makes a list dated " + isoDate(date) + ", not later than " + splitPath(instance).name +
                  " of " + isoDate(current);
    else if (refuseFutureList(pass, file, date))
        return std::nullopt;
    else
        return date;
    writeLog('A', "%s: not installed", refusal.c_str());
    pass.fail(refusal);
    return std::nullopt;
}

// Moves the checked new list `made` into place and removes `instance` (unless the new list took
// its name); its new path, or none with the reason recorded when it could not be named.
std::optional<std::string> install(UpdatePass& pass, const std::string& made, const std::string& instance) {
    std::string installed = pass.installDir + splitPath(made).name;
    writeLog('O', "Replacing '%s' with '%s'", instance.c_str(), installed.c_str());
    bool named = env().renameFile(made, installed) ||
                 (errno == EXDEV && copy_file(made, installed, true) == 0);
    if (!named) {
        std::string reason = std::strerror(errno);
        writeLog('A', "Cannot create '%s': %s", installed.c_str(), reason.c_str());
        pass.fail("cannot create " + installed + ": " + reason);
        return std::nullopt;
    }
    // The old list goes as soon as the new one has its name: a crash can hardly leave both.
    if (!sameFile(instance, installed) && !removeReplacedList(pass, instance)) {
        std::string reason = std::strerror(errno);
        writeLog('A', "Cannot remove '%s'", instance.c_str());
        pass.fail("cannot remove the old list " + instance + ": " + reason);
    }
    // A power loss after the run must not take the new name back.
    env().syncDirectory(pass.installDir);
    return installed;
}

}  // namespace

std::optional<DatedList> applyNodediffStep(UpdatePass& pass, const std::string& instance, std::int32_t current,
                                               const std::string& nodediff, const std::string& file) {
    watchBeforeChange(pass, instance);
    std::optional<std::string> step = makeWorkDirectory(pass, "step");
    if (!step) return std::nullopt;
    // The differ works on a further name of the list (a copy where the list cannot have one):
    // what it writes lands in the work directory, and its -n removes only that name, so the list
    // survives until its successor is known good.
    std::string list = *step + splitPath(instance).name;
    if (!env().linkFile(instance, list) && !copyToWorkFile(instance, list)) {
        std::string reason = std::strerror(errno);
        writeLog('A', "Cannot copy %s to %s: %s", instance.c_str(), list.c_str(), reason.c_str());
        pass.fail("cannot copy " + instance + " to " + list + ": " + reason);
        return std::nullopt;
    }
    // The differ reads a private copy of the nodediff, made from the file as it was checked: no
    // link, FIFO or other file swapped in after the check reaches it.
    std::optional<std::string> diff =
        nodediff.rfind(pass.tempDir, 0) == 0 ? std::optional<std::string>(nodediff) : takeUpdateFile(pass, nodediff);
    if (!diff) return std::nullopt;
    DifferEnd end = pass.options.dryRun ? writeWithTheDiffersCode(list, *diff) : runDiffer(pass, list, *diff);
    if (end.code != 0) {
        writeLog('A', "Diff processor returned exit code '%d'", end.code);
        if (!end.limitReached)
            pass.fail(pass.differ + " returned exit code " + std::to_string(end.code) + " for " + file +
                      (end.reason.empty() ? std::string() : ": " + end.reason));
        return std::nullopt;
    }
    std::string made = newListName(list, *diff);
    std::optional<std::int32_t> date = acceptedDate(pass, made, file, instance, current);
    if (!date) return std::nullopt;
    std::optional<std::string> installed = install(pass, made, instance);
    if (!installed) return std::nullopt;
    return DatedList{*installed, *date};
}
