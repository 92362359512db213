#include "src/lrenew/nodelist_turn.h"

#include "helpers/env.h"
#include "helpers/log.h"
#include "src/lrenew/diff_update.h"
#include "src/lrenew/full_update.h"
#include "src/lrenew/list_place.h"
#include "src/lrenew/nodelist_discovery.h"

namespace {

// When the list at `path` was installed: its status changed last when it got its name.
struct timespec installedAt(const std::string& path) {
    std::optional<FileStatus> st = env().linkStatus(path);
    return st ? st->changeTime : timespec{};
}

bool copiedPlain(const StepResult& step) {
    for (const UpdateEvent& event : step.events)
        if (std::holds_alternative<PlainCopied>(event) || std::holds_alternative<PlainUnchanged>(event)) return true;
    return false;
}

// The list a turn starts from: the newest of the nodelist directory, or the one made from a full
// update where there is none; none with the verdict set when there is none to update.
std::optional<DatedList> listToUpdate(const PassContext& ctx, Workspace& work, TurnRecord& record) {
    const NodelistDef& def = ctx.nodelist();
    if (std::optional<DatedList> found = findNodelist(ctx.config, ctx.index)) {
        std::optional<DatedList> start = ctx.lists.startFrom(ctx, *found);
        if (start) record.found = *found;
        return start;
    }
    writeLog('B', "No instance of nodelist %s found.", def.name.c_str());
    if (!def.fullUpdateStem) {
        writeLog('B', "Don't know how to create instance of nodelist %s (no full update configured)",
                 def.name.c_str());
        record.verdict = TurnVerdict::NothingToDo;
        return std::nullopt;
    }
    writeLog('C', "Check fullupdate: %s", def.fullUpdateStem->c_str());
    CreatedInstance created = create_instance(ctx, work);
    std::optional<DatedList> list = created.step.installed;
    bool plain = copiedPlain(created.step);
    record.step.add(std::move(created.step));
    if (!created.made) {
        writeLog('B', "no full update for nodelist %s found.", def.name.c_str());
        record.verdict = TurnVerdict::NotCreated;
        return std::nullopt;
    }
    // A plain full update (no day number) was copied under the bare name: that is the list, and
    // no day-numbered list is to be expected.
    if (!list && !plain) {
        writeLog('A', "Unpacked full update, but still no instance of nodelist %s !?", def.name.c_str());
        record.step.note(StepFailed{"the full update made no day-numbered list", FailureWeight::Update});
        record.verdict = TurnVerdict::UpdateFailed;
    }
    record.found = list;
    return list;
}

}  // namespace

TurnRecord runTurn(const PassContext& ctx, Workspace& work) {
    work.beginTurn();
    TurnRecord record;
    std::optional<DatedList> list = listToUpdate(ctx, work, record);
    if (!list) return record;
    const NodelistDef& def = ctx.nodelist();
    if (!def.diffUpdateStem && !def.fullUpdateStem) {
        writeLog('B', "Don't know how to update nodelist %s", def.name.c_str());
        record.verdict = TurnVerdict::NothingToDo;
        return record;
    }
    writeLog('C', "Trying to update %s", list->path.c_str());
    ListWatch watch(ctx);
    // The list's own status time tells when it was installed, also where a dry run reads a copy.
    UpdateRun run = do_update(ctx, work, *list, installedAt(record.found ? record.found->path : list->path), watch);
    if (run.failed) record.verdict = TurnVerdict::UpdateFailed;
    std::optional<DatedList> final = run.step.installed;
    record.step.add(std::move(run.step));
    if (final) record.watch = watch.after(*final);
    return record;
}
