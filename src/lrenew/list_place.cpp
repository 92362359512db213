#include "src/lrenew/list_place.h"

#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "helpers/copy_file.h"
#include "helpers/env.h"
#include "helpers/file_helpers.h"
#include "helpers/log.h"
#include "helpers/path_parts.h"
#include "nodelist/nodediff_application.h"
#include "src/lrenew/children.h"
#include "src/lrenew/kept_lists.h"
#include "src/lrenew/nodelist_discovery.h"

namespace {

// The line the differ ends a refusal with, after the line that says why.
constexpr std::string_view kDifferAborted = "Processing aborted.";

// Lines of the differ's that say why it refused: its message and the lines that explain it.
constexpr std::size_t kDifferReasonLines = 3;

// The differ's last words before "Processing aborted." say why it refused: the last few lines it
// writes but that one and empty ones make `reason`, one after the other.
void keepDiffersWords(std::string_view line, std::vector<std::string>& words) {
    if (line.empty() || line == kDifferAborted) return;
    if (words.size() == kDifferReasonLines) words.erase(words.begin());
    words.emplace_back(line);
}

std::string joinedWords(const std::vector<std::string>& words) {
    std::string reason;
    for (const std::string& word : words) reason += (reason.empty() ? "" : " ") + word;
    return reason;
}

}  // namespace

std::optional<DatedList> InstalledLists::startFrom(const PassContext&, DatedList& found) { return found; }

DifferEnd InstalledLists::runDiffer(const PassContext& ctx, const std::string& list, const std::string& nodediff) {
    DifferEnd result;
    std::string commandLine = ctx.differ + " -n " + list + " " + nodediff;
    writeLog('6', "Executing diff processor (%s)", commandLine.c_str());
    ChildOutput toLog = childOutputToLog();
    ChildOutput output;
    std::vector<std::string> words;
    if (toLog)
        output = [&](std::string_view line) {
            toLog(line);
            keepDiffersWords(line, words);
        };
    ChildLimits limits = commandLimits();
    ChildEnd end;
    result.code = env().runProgram({ctx.differ, "-n", list, nodediff}, output, limits, &end);
    result.ended = childEndFailure("The diff processor", limits, end);
    result.reason = joinedWords(words);
    return result;
}

std::optional<UpdateEvent> InstalledLists::keep(const PassContext& ctx, const std::string& replaced) {
    return keepReplacedList(ctx, replaced);
}

std::optional<DatedList> StagedLists::startFrom(const PassContext& ctx, DatedList& found) {
    // A run may replace the list meanwhile: the dry run reads its own copy, and looks for the
    // newest list again when the one it found is gone before it could be copied.
    constexpr int kAttempts = 5;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string copy = directory_ + splitPath(found.path).name;
        if (copy_file(found.path, copy, true) == 0) return DatedList{copy, found.date};
        // Read in place when it cannot be copied for another reason; the step that reads it says why.
        if (errno != ENOENT) return found;
        std::optional<DatedList> again = findNodelist(ctx.config, ctx.index);
        if (!again) return std::nullopt;
        found = *again;
    }
    return found;
}

DifferEnd StagedLists::runDiffer(const PassContext&, const std::string& list, const std::string& nodediff) {
    // The differ's own code, in this process: what lpatch would make.
    NodediffResult applied = applyNodediff({list, nodediff, true, false});
    DifferEnd result;
    result.code = applied.ok ? 0 : 8;
    std::string_view messages = applied.messages;
    std::vector<std::string> words;
    while (!messages.empty()) {
        std::size_t end = messages.find('\n');
        keepDiffersWords(messages.substr(0, end), words);
        messages.remove_prefix(end == std::string_view::npos ? messages.size() : end + 1);
    }
    result.reason = joinedWords(words);
    return result;
}

std::optional<UpdateEvent> StagedLists::keep(const PassContext& ctx, const std::string& replaced) {
    return wouldKeepReplacedList(ctx, replaced);
}

bool StagedLists::removes(const std::string& path) const {
    return path.compare(0, directory_.size(), directory_) == 0;
}

StepResult installList(const PassContext& ctx, const std::string& name, std::int32_t date, const DatedList* replaced,
                       FailureWeight weight, const NameList& nameList) {
    StepResult result;
    ListPlace& lists = ctx.lists;
    std::string target = lists.directory() + name;
    // A replaced list that has the new list's name (a re-issue of the same day, or an old list
    // whose name and header disagree) is replaced by the naming itself.
    bool sameName = replaced && sameFile(replaced->path, target);
    std::optional<UpdateEvent> kept;
    auto keepReplaced = [&] {
        if (replaced) kept = lists.keep(ctx, replaced->path);
    };
    auto replaceOld = [&] {
        if (!replaced) {
            writeLog('M', "Creating '%s'", target.c_str());
            return;
        }
        writeLog('O', "Replacing '%s' with '%s'", replaced->path.c_str(), target.c_str());
        // The old list goes as soon as the new one has its name: a crash can hardly leave both.
        if (sameName || !lists.removes(replaced->path) || env().removeFile(replaced->path)) return;
        std::string reason = std::strerror(errno);
        result.fail(Failure{"Cannot remove '" + replaced->path + "'",
                            "cannot remove the old list " + replaced->path + ": " + reason, weight});
    };
    Naming naming = nameList(target, keepReplaced, replaceOld);
    // Kept when its successor took its place, and only then said.
    if (kept && naming.named) result.events.insert(result.events.begin(), std::move(*kept));
    if (!naming.named) {
        if (naming.failure) result.fail(*naming.failure);
        return result;
    }
    result.installed = DatedList{target, date};
    result.note(ListInstalled{*result.installed});
    // A power loss after the run must not take the new name back.
    env().syncDirectory(lists.directory());
    return result;
}
