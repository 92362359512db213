#include "src/lrenew/full_update.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <variant>
#include <vector>

#include "helpers/copy_file.h"
#include "helpers/env.h"
#include "helpers/file_handle.h"
#include "helpers/log.h"
#include "helpers/path_parts.h"
#include "nodelist/converted_line_ends.h"
#include "nodelist/day_numbers.h"
#include "nodelist/header_date.h"
#include "nodelist/nodelist_header.h"
#include "src/lrenew/list_place.h"
#include "src/lrenew/taken_files.h"
#include "src/lrenew/unpacking.h"

namespace {

// Days searched backwards from today for a first list.
constexpr std::int32_t kCreateSearchDays = 3660;

// The trace of the unpacked name, spelled as the message is specified ("Uncomressed").
constexpr const char* kUncompressedTrace = "Uncomressed filename: %s";

FullUpdateTry fullUpdateOk(FullUpdateTry tried) {
    writeLog('U', "try_full_update() OK");
    return tried;
}

FullUpdateTry fullUpdateFailed(FullUpdateTry tried) {
    writeLog('U', "try_full_update() failed");
    tried.outcome = FullUpdateOutcome::HardFailure;
    return tried;
}

// The modification time of `path` in seconds, 0 when it cannot be read.
std::int64_t modifiedAt(const std::string& path) {
    std::optional<FileStatus> st = env().linkStatus(path);
    return st ? static_cast<std::int64_t>(st->modifyTime.tv_sec) : 0;
}

// True when the file open as `fd` (read from its start) holds the same bytes as the regular file
// `path` (false when that cannot be read); `fd` is left at its start.
bool sameContents(int fd, std::uint64_t size, const std::string& path) {
    FileHandle other(env().openWithoutWaiting(path, OpenMode::Read, false));
    if (!other.isOpen()) return false;
    std::optional<FileStatus> st = env().fileStatus(other.fd());
    if (!st || st->kind != FileStatus::Kind::Regular || st->size != size) return false;
    constexpr std::size_t kBlock = 64 << 10;
    std::vector<char> mine(kBlock), theirs(kBlock);
    bool same = env().seekFile(fd, 0, SEEK_SET) == 0;
    while (same) {
        long n = env().readFile(fd, mine.data(), kBlock);
        if (n <= 0) {
            same = n == 0 && env().readFile(other.fd(), theirs.data(), 1) == 0;
            break;
        }
        std::size_t got = 0;
        while (same && got < static_cast<std::size_t>(n)) {
            long m = env().readFile(other.fd(), theirs.data() + got, static_cast<std::size_t>(n) - got);
            same = m > 0;
            if (same) got += static_cast<std::size_t>(m);
        }
        same = same && std::memcmp(mine.data(), theirs.data(), got) == 0;
    }
    return env().seekFile(fd, 0, SEEK_SET) == 0 && same;
}

// Why the plain full update open as `st` must not be copied, or "" when it may: a hard link to a
// file others may not read could be a secret linked into the inbound, which a copy would give
// away under another name.
std::string plainFullUpdateProblem(const FileStatus& st) {
    if (st.links > 1 && (st.mode & 0004) == 0)
        return "a hard link (" + std::to_string(st.links) + " names) to a file others may not read";
    return "";
}

// What installing a full list came to, as try_full_update reports it: a failed copy is a hard
// failure, a refused list none.
FullUpdateOutcome outcomeOf(const StepResult& installed) {
    bool updateFailed = std::any_of(installed.events.begin(), installed.events.end(), [](const UpdateEvent& event) {
        const StepFailed* failed = std::get_if<StepFailed>(&event);
        return failed && failed->weight == FailureWeight::Update;
    });
    if (!installed.installed) return updateFailed ? FullUpdateOutcome::HardFailure : FullUpdateOutcome::NotApplied;
    return updateFailed ? FullUpdateOutcome::OldKept : FullUpdateOutcome::Applied;
}

}  // namespace

namespace {

// What checking a copy of a full list found.
struct ListCheck {
    std::int32_t holds = -1;  ///< the date its header carries
    ListCrcCheck crc;

    /// Whether the copy may be installed as the list of `date`: its header carries that date and
    /// states a CRC it passes. What is checked is the copy, which is what gets the name: a list
    /// still being received, damaged, cut short with its CRC dropped, or swapped for another
    /// after it was looked at must never replace a good one.
    bool good(std::int32_t date) const { return holds == date && crc.hasCrc && crc.passes(); }
    /// Why the copy of `file` was refused as the list of `date`.
    std::string refusal(const std::string& file, std::int32_t date) const {
        if (crc.readFailed) return file + " cannot be read back";
        if (holds != date)
            return file + " changed while it was taken: it holds the list of " + isoDate(holds) + " now, not of " +
                   isoDate(date);
        if (!crc.hasCrc) return file + " states no CRC in its header";
        return file + " fails its CRC check (" + std::to_string(crc.expected) + " != " + std::to_string(crc.computed) +
               ")" + (crc.matchesWithCrLf ? std::string("; ") + kConvertedLineEnds : "");
    }
    /// The copy was refused, but its CRC matches with CR LF line ends.
    bool convertedLineEnds() const { return crc.hasCrc && crc.matchesWithCrLf && !crc.passes(); }
};

ListCheck checkCopy(int fd) {
    ListCheck check;
    check.holds = headerDateOfFile(fd);
    check.crc = checkListCrc(fd);
    return check;
}

// The failure of a full list `file` (its plain form `plain`) that could not be copied to `target`.
Failure copyFailure(const std::string& plain, const std::string& file, const std::string& target) {
    std::string reason = std::strerror(errno);
    return Failure{"Error copying '" + plain + "' to '" + target + "'",
                   "cannot copy " + file + " to " + target + ": " + reason, FailureWeight::Update};
}

// Notes that the copy of full list `file` was refused as the list of `date`, as `check` says why.
void noteRefusal(StepResult& result, const ListCheck& check, const std::string& file, std::int32_t date) {
    std::string reason = check.refusal(file, date);
    if (!check.convertedLineEnds()) {
        result.fail(Failure{reason + ": not installed", reason});
        return;
    }
    // Several lists refused alike: the outcome names the newest (turn_report.h).
    writeLog('A', "%s: not installed", reason.c_str());
    result.note(StepFailed{reason, FailureWeight::Candidate, true, date, modifiedAt(file)});
}

}  // namespace

StagedList stageCheckedList(const std::string& plain, const std::string& file, const std::string& stepDir,
                            const std::string& name, std::int32_t date, const std::string& target) {
    StagedList staged;
    std::string copy = stepDir + name;
    FileHandle in(env().openWithoutWaiting(plain, OpenMode::Read, false));
    std::optional<FileStatus> st = in.isOpen() ? env().fileStatus(in.fd()) : std::nullopt;
    if (!st || !copyOpenFileTo(in.fd(), st->size, kNoDirectory, copy, 0666, &*st)) {
        staged.failure = copyFailure(plain, file, target);
        return staged;
    }
    FileHandle copied(env().openWithoutWaiting(copy, OpenMode::Read, false));
    ListCheck check = copied.isOpen() ? checkCopy(copied.fd()) : ListCheck{-1, ListCrcCheck{true}};
    if (check.good(date)) {
        staged.path = copy;
        return staged;
    }
    std::string reason = check.refusal(file, date);
    staged.failure = Failure{reason + ": not installed", reason};
    return staged;
}

StepResult installFullList(const PassContext& ctx, const std::string& plain, const std::string& file,
                           const std::string& name, std::int32_t date, const DatedList* replaced,
                           FailureWeight weight) {
    std::string target = ctx.lists.directory() + name;
    writeLog('O', "Copy '%s' to '%s'", plain.c_str(), target.c_str());
    ListCheck check;
    // Copied beside its name and renamed into place once checked.
    NameList copyChecked = [&](const std::string& to, const std::function<void()>& beforeNaming,
                               const std::function<void()>& whileNamed) {
        CopyCheck good = [&](int fd) {
            check = checkCopy(fd);
            if (!check.good(date)) return false;
            beforeNaming();
            return true;
        };
        switch (copyFileChecked(plain, to, true, good, whileNamed)) {
            case CopyResult::Copied: return Naming{true, std::nullopt};
            case CopyResult::Failed: return Naming{false, copyFailure(plain, file, to)};
            case CopyResult::Refused: break;
        }
        return Naming{false, std::nullopt};
    };
    StepResult result = installList(ctx, name, date, replaced, weight, copyChecked);
    if (!result.installed && !result.failed()) noteRefusal(result, check, file, date);
    return result;
}

FullUpdateTry try_full_update(const PassContext& ctx, Workspace& work, const DatedList* current,
                              const std::string& directory, FileList& fulllist, std::size_t j, std::int32_t day) {
    writeLog('U', "try_full_update()");
    FullUpdateTry tried;
    std::int32_t& cached = fulllist.julians[j];
    const std::string& name = fulllist.names[j];
    if (cached == kUnusable) {
        writeLog('U', "try_full_update() failed (fulllist->julians[j]==-1)");
        return tried;
    }
    int expected = dayOfYear(day);
    // A plain file read before holds what it held: judged once.
    if (cached != kNotExamined && cached != day && matchDayExtension(name, expected) == DayMatch::Unpacked) {
        tried.outcome = FullUpdateOutcome::OtherDay;
        tried.plain = directory + name;
        return fullUpdateOk(std::move(tried));
    }
    PlainForm form = get_uncompressed_filename(ctx, work, directory, name, expected);
    writeLog('X', kUncompressedTrace, form.path ? form.path->c_str() : "(null)");
    tried.step.add(std::move(form.met));
    if (!form.otherDay) cached = kUnusable;
    if (form.plainDate != -1) {
        // A plain list under an archive's name, of another day: what it holds is known now.
        cached = form.plainDate;
        tried.outcome = FullUpdateOutcome::OtherDay;
        return fullUpdateOk(std::move(tried));
    }
    if (form.memberMissing) {
        tried.outcome = FullUpdateOutcome::MemberMissing;
        tried.holds = form.holds;
        return fullUpdateOk(std::move(tried));
    }
    if (!form.path) return fullUpdateOk(std::move(tried));
    tried.plain = form.path;
    const std::string& plain = *form.path;
    std::string file = directory + name;
    std::string problem;
    cached = read_header_date(plain, &problem);
    if (cached == kUnusable) tried.step.fail(Failure{"", namedAsTaken(problem, plain, file)});
    if (cached != day) {
        // Said once a file: a list kept in the inbound is met again every week.
        if (work.saidOtherDay.insert(file).second) {
            // The list we have, issued again under a later day, is what a network does every week
            // between its issues: no trouble; an older list is a leftover.
            char level = current && cached == current->date ? 'C' : current && cached < current->date ? 'a' : 'B';
            writeLog(level, "%s does not contain nodelist for day %03d", plain.c_str(), expected);
        }
        tried.outcome = cached == kUnusable ? FullUpdateOutcome::NotApplied : FullUpdateOutcome::OtherDay;
        return fullUpdateOk(std::move(tried));
    }

    writeLog('C', "Found full update: %s", plain.c_str());
    StepResult installed = installFullList(ctx, plain, file, ctx.listName(expected), day, current);
    tried.outcome = outcomeOf(installed);
    tried.step.add(std::move(installed));
    if (tried.outcome == FullUpdateOutcome::HardFailure) return fullUpdateFailed(std::move(tried));
    if (current && tried.step.installed) tried.step.note(FileApplied{file});
    return fullUpdateOk(std::move(tried));
}

PlainUpdate copyPlainFullUpdate(const PassContext& ctx, const char* caller) {
    PlainUpdate plain;
    const NodelistDef& def = ctx.nodelist();
    const std::string& stem = *def.fullUpdateStem;
    if (!env().linkStatus(stem)) {
        writeLog('C', "Full update '%s' not found", stem.c_str());
        writeLog('U', "%s() failed", caller);
        return plain;
    }
    writeLog('C', "Full update '%s' not an FTS5000 compatible name (NAME.DDD): taken as a plain list", stem.c_str());
    // Taken as the inbound is: a regular file, opened once, not through a link, without waiting.
    InboundOpen in = openInboundFile(stem);
    std::string refusal = in.opened ? plainFullUpdateProblem(in.opened->status) : in.refusal;
    if (!refusal.empty()) {
        plain.step.fail(notTaken(stem, refusal));
        writeLog('U', "%s() failed", caller);
        return plain;
    }
    InboundFile& file = *in.opened;
    std::string installed = ctx.nodelistDir() + def.name;
    // A plain full update (a point list) is copied on every run; one equal to the list installed
    // changes nothing and must not count as a change.
    if (sameContents(file.file.fd(), file.status.size, installed)) {
        writeLog('C', "Full update '%s' equals %s: nothing to copy", stem.c_str(), installed.c_str());
        writeLog('U', "%s() OK", caller);
        plain.done = true;
        plain.step.note(PlainUnchanged{stem});
        return plain;
    }
    std::string target = ctx.lists.directory() + def.name;
    writeLog('O', "Copy '%s' to '%s'", stem.c_str(), target.c_str());
    NameList copyOpen = [&](const std::string& to, const std::function<void()>& beforeNaming,
                            const std::function<void()>& whileNamed) {
        CopyCheck ready = [&](int) {
            beforeNaming();
            return true;
        };
        // Never more open than its source: a list others may not read stays so.
        if (copyOpenFile(file.file.fd(), file.status, to, true, 0666 & file.status.mode, ready, whileNamed) ==
            CopyResult::Copied)
            return Naming{true, std::nullopt};
        std::string reason = std::strerror(errno);
        return Naming{false, Failure{"Error copying '" + stem + "' to '" + to + "'",
                                     "cannot copy " + stem + " to " + to + ": " + reason, FailureWeight::Update}};
    };
    std::optional<FileStatus> there = env().linkStatus(installed);
    DatedList replaced{installed, -1};
    StepResult done = installList(ctx, def.name, -1, there && there->kind == FileStatus::Kind::Regular ? &replaced : nullptr,
                                  FailureWeight::Update, copyOpen);
    plain.done = done.installed.has_value();
    // A plain list is no day-numbered list to step from: only what happened is kept.
    for (UpdateEvent& event : done.events)
        if (!std::holds_alternative<ListInstalled>(event)) plain.step.note(std::move(event));
    writeLog('U', plain.done ? "%s() OK" : "%s() failed", caller);
    if (plain.done) plain.step.note(PlainCopied{stem});
    return plain;
}

CreatedInstance create_instance(const PassContext& ctx, Workspace& work) {
    writeLog('U', "create_instance()");
    CreatedInstance created;
    const NodelistDef& def = ctx.nodelist();
    if (!def.fullUpdateStem) {
        writeLog('A', "fullupdate not present");
        writeLog('U', "create_instance() failed");
        return created;
    }
    PathParts stem = splitPath(*def.fullUpdateStem, kStemSeparators);
    std::string problem;
    std::optional<FileList> fulllist = find_nodelistfiles(stem.directory, stem.name, true, &problem);
    if (!problem.empty()) created.step.fail(Failure{"", problem});

    if (!fulllist) {
        PlainUpdate plain = copyPlainFullUpdate(ctx, "create_instance");
        created.made = plain.done;
        created.step.add(std::move(plain.step));
        return created;
    }

    for (std::int32_t day = ctx.today; day > ctx.today - kCreateSearchDays; --day) {
        bool decided = false;
        for (std::size_t j = 0; j < fulllist->count(); ++j) {
            FullUpdateTry tried = try_full_update(ctx, work, nullptr, stem.directory, *fulllist, j, day);
            switch (tried.outcome) {
                case FullUpdateOutcome::Applied:
                case FullUpdateOutcome::OldKept:
                    tried.step.note(ListCreated{stem.directory + fulllist->names[j]});
                    created.made = true;
                    decided = true;
                    break;
                case FullUpdateOutcome::HardFailure:
                    created.made = false;
                    created.step.installed.reset();
                    decided = true;
                    break;
                case FullUpdateOutcome::NotApplied:
                case FullUpdateOutcome::OtherDay:
                case FullUpdateOutcome::MemberMissing:
                    break;
            }
            created.step.add(std::move(tried.step));
        }
        if (decided) break;
    }
    writeLog('U', "create_instance() rc=%d", created.made ? 1 : 0);
    return created;
}
