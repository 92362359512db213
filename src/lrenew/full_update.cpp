#include "src/lrenew/full_update.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "helpers/copy_file.h"
#include "helpers/env.h"
#include "helpers/file_handle.h"
#include "helpers/file_helpers.h"
#include "helpers/log.h"
#include "helpers/path_parts.h"
#include "nodelist/converted_line_ends.h"
#include "nodelist/day_numbers.h"
#include "nodelist/header_date.h"
#include "nodelist/nodelist_header.h"
#include "src/lrenew/taken_files.h"
#include "src/lrenew/kept_lists.h"
#include "src/lrenew/node_watch.h"
#include "src/lrenew/staged_lists.h"
#include "src/lrenew/unpacking.h"

namespace {

// Days searched backwards from today for a first instance.
constexpr std::int32_t kCreateSearchDays = 3660;

// The trace of the unpacked name; "Uncomressed" is how the log has always spelled it, and log
// readers match the line as it stands.
constexpr const char* kUncompressedTrace = "Uncomressed filename: %s";

FullUpdateResult fullUpdateOk(FullUpdateOutcome outcome, std::optional<DatedList> installed = std::nullopt) {
    writeLog('U', "try_full_update() OK");
    return {outcome, std::move(installed)};
}

FullUpdateResult fullUpdateFailed() {
    writeLog('U', "try_full_update() failed");
    return {FullUpdateOutcome::HardFailure, std::nullopt};
}

// Copies full list `plain` to `newInstance` only when the copy states a CRC in its header and
// passes it, and its header carries day count `date`: a list still being received, damaged, cut
// short with its CRC dropped, or swapped for another after it was looked at must never replace a
// good one. What is checked is the copy, which is what gets the name. A refusal or failure is
// logged and recorded with its reason.
CopyResult copyCheckedList(UpdatePass& pass, const std::string& plain, const std::string& newInstance,
                           std::int32_t date, const std::function<void()>& whileNamed) {
    ListCrcCheck crc;
    std::int32_t copied = date;
    CopyResult result = copyFileChecked(
        plain, newInstance, true,
        [&](int fd) {
            copied = headerDateOfFile(fd);
            crc = checkListCrc(fd);
            return copied == date && crc.hasCrc && crc.passes();
        },
        whileNamed);
    if (result == CopyResult::Refused) {
        std::string reason = crc.readFailed ? plain + " cannot be read back"
                             : copied != date
                                 ? plain + " changed while it was taken: it holds the list of " + isoDate(copied) +
                                       " now, not of " + isoDate(date)
                             : !crc.hasCrc ? plain + " states no CRC in its header"
                                            : plain + " fails its CRC check (" + std::to_string(crc.expected) +
                                       " != " + std::to_string(crc.computed) + ")" +
                                       (crc.matchesWithCrLf ? std::string("; ") + kConvertedLineEnds : "");
        writeLog('A', "%s: not installed", reason.c_str());
        pass.fail(reason);
    } else if (result == CopyResult::Failed) {
        std::string reason = std::strerror(errno);
        writeLog('A', "Error copying '%s' to '%s'", plain.c_str(), newInstance.c_str());
        pass.fail("cannot copy " + plain + " to " + newInstance + ": " + reason);
    }
    return result;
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

}  // namespace

FullUpdateResult try_full_update(UpdatePass& pass, const DatedList* current, const std::string& directory,
                                 FileList& fulllist, std::size_t j, std::int32_t day) {
    writeLog('U', "try_full_update()");
    const std::string* instance = current ? &current->path : nullptr;
    if (fulllist.julians[j] == kUnusable) {
        writeLog('U', "try_full_update() failed (fulllist->julians[j]==-1)");
        return {FullUpdateOutcome::NotApplied, std::nullopt};
    }
    int expected = dayOfYear(day);
    PlainForm form = get_uncompressed_filename(pass, directory, fulllist.names[j], expected);
    writeLog('X', kUncompressedTrace, form.path ? form.path->c_str() : "(null)");
    if (!form.otherDay) fulllist.julians[j] = kUnusable;
    if (form.plainDate != -1) {
        // A plain list under an archive's name, of another day: what it holds is known now.
        fulllist.julians[j] = form.plainDate;
        return fullUpdateOk(FullUpdateOutcome::OtherDay);
    }
    if (form.memberMissing) return fullUpdateOk(FullUpdateOutcome::MemberMissing);
    if (!form.path) return fullUpdateOk(FullUpdateOutcome::NotApplied);
    const std::string* plain = &*form.path;
    std::string problem;
    fulllist.julians[j] = read_header_date(*plain, &problem);
    if (fulllist.julians[j] == kUnusable) pass.fail(problem);
    if (fulllist.julians[j] != day) {
        // The list we have, issued again under a later day, is what a network does every week
        // between its issues: no trouble, so not logged at the level of a file not used.
        bool reissueOfCurrent = current && fulllist.julians[j] == current->date;
        writeLog(reissueOfCurrent ? 'C' : 'B', "%s does not contain nodelist for day %03d", plain->c_str(), expected);
        return fullUpdateOk(fulllist.julians[j] == kUnusable ? FullUpdateOutcome::NotApplied
                                                             : FullUpdateOutcome::OtherDay);
    }

    writeLog('C', "Found full update: %s", plain->c_str());
    std::string newInstance = pass.newListPath(expected);
    FullUpdateOutcome outcome = installFullList(pass, *plain, newInstance, day, instance);
    if (outcome == FullUpdateOutcome::HardFailure) return fullUpdateFailed();
    if (outcome == FullUpdateOutcome::NotApplied) return fullUpdateOk(outcome);
    if (instance) pass.report.applied.push_back(directory + fulllist.names[j]);
    return fullUpdateOk(outcome, DatedList{newInstance, day});
}

FullUpdateOutcome installFullList(UpdatePass& pass, const std::string& plain, const std::string& newInstance,
                                  std::int32_t date,
                                  const std::string* instance) {
    writeLog('O', "Copy '%s' to '%s'", plain.c_str(), newInstance.c_str());
    // The old instance goes as soon as the new one has its name (before the directory is synced),
    // so that a crash can hardly leave both behind.
    FullUpdateOutcome outcome = FullUpdateOutcome::Applied;
    if (instance) watchBeforeChange(pass, *instance);
    // A list the copy replaces under its own name (a same-date re-issue) is kept before.
    if (instance && sameFile(*instance, newInstance)) keepReplacedList(pass, *instance);
    auto replaceOld = [&] {
        if (!instance) {
            writeLog('M', "Creating '%s'", newInstance.c_str());
        } else if (!sameFile(*instance, newInstance)) {
            // When the old instance already has the new name (its name and header disagreed, or
            // a same-date re-issue replaces it), the copy has replaced it; deleting it now would
            // delete the list just written.
            writeLog('O', "Replacing '%s' with '%s'", instance->c_str(), newInstance.c_str());
            if (!removeReplacedList(pass, *instance)) {
                std::string reason = std::strerror(errno);
                writeLog('A', "Cannot remove '%s'", instance->c_str());
                pass.fail("cannot remove the old list " + *instance + ": " + reason);
                outcome = FullUpdateOutcome::OldKept;
            }
        }
    };
    switch (copyCheckedList(pass, plain, newInstance, date, replaceOld)) {
        case CopyResult::Copied: return outcome;
        case CopyResult::Refused: return FullUpdateOutcome::NotApplied;
        case CopyResult::Failed: return FullUpdateOutcome::HardFailure;
    }
    return outcome;
}

bool copyPlainFullUpdate(UpdatePass& pass, const char* caller) {
    const NodelistDef& def = pass.nodelist();
    const std::string& stem = *def.fullUpdateStem;
    if (!fileExists(stem)) {
        writeLog('C', "Full update '%s' not found", stem.c_str());
        writeLog('U', "%s() failed", caller);
        return false;
    }
    writeLog('C', "Full update '%s' not an FTS5000 compatible name (NAME.DDD): taken as a plain list", stem.c_str());
    // Taken as the inbound is: a regular file, opened once, not through a link, without waiting.
    InboundFile file = openInboundFile(stem);
    FileHandle in(file.fd);
    const FileStatus& st = file.status;
    std::string refusal = !in.isOpen() ? file.refusal : plainFullUpdateProblem(st);
    if (!refusal.empty()) {
        refuseTaking(pass, stem, refusal);
        writeLog('U', "%s() failed", caller);
        return false;
    }
    std::string target = pass.installDir + def.name;
    // A plain full update (a point list) is copied on every run; one equal to the list installed
    // changes nothing and must not count as a change.
    if (sameContents(in.fd(), st.size, *pass.config.nodelistDir + def.name)) {
        writeLog('C', "Full update '%s' equals %s%s: nothing to copy", stem.c_str(),
                 pass.config.nodelistDir->c_str(), def.name.c_str());
        writeLog('U', "%s() OK", caller);
        pass.report.plainUnchanged = stem;
        return true;
    }
    writeLog('O', "Copy '%s' to '%s'", stem.c_str(), target.c_str());
    // Never more open than its source: a list others may not read stays so.
    if (copyOpenFile(in.fd(), st, target, true, 0666 & st.mode, {}) != CopyResult::Copied) {
        std::string reason = std::strerror(errno);
        writeLog('A', "Error copying '%s' to '%s'", stem.c_str(), target.c_str());
        writeLog('U', "%s() failed", caller);
        pass.fail("cannot copy " + stem + " to " + target + ": " + reason);
        return false;
    }
    writeLog('U', "%s() OK", caller);
    pass.report.plainCopy = stem;
    return true;
}

CreatedInstance create_instance(UpdatePass& pass) {
    writeLog('U', "create_instance()");
    const NodelistDef& def = pass.nodelist();
    if (!def.fullUpdateStem) {
        writeLog('A', "fullupdate not present");
        writeLog('U', "create_instance() failed");
        return {};
    }
    PathParts stem = splitPath(*def.fullUpdateStem, kStemSeparators);
    std::string problem;
    std::optional<FileList> fulllist = find_nodelistfiles(stem.directory, stem.name, true, &problem);
    if (!problem.empty()) pass.fail(problem);

    if (!fulllist) return {copyPlainFullUpdate(pass, "create_instance"), std::nullopt};

    CreatedInstance created;
    for (std::int32_t day = pass.today; day > pass.today - kCreateSearchDays; --day) {
        bool decided = false;
        for (std::size_t j = 0; j < fulllist->count(); ++j) {
            FullUpdateResult tried = try_full_update(pass, nullptr, stem.directory, *fulllist, j, day);
            switch (tried.outcome) {
                case FullUpdateOutcome::Applied:
                case FullUpdateOutcome::OldKept:
                    pass.report.createdFrom = stem.directory + fulllist->names[j];
                    created = {true, tried.installed};
                    decided = true;
                    break;
                case FullUpdateOutcome::HardFailure:
                    created = {};
                    decided = true;
                    break;
                case FullUpdateOutcome::NotApplied:
                case FullUpdateOutcome::OtherDay:
                case FullUpdateOutcome::MemberMissing:
                    break;
            }
        }
        if (decided) break;
    }
    writeLog('U', "create_instance() rc=%d", created.made ? 1 : 0);
    return created;
}
