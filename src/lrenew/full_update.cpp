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
#include "nodelist/nodelist_header.h"
#include "src/lrenew/inbound_limits.h"
#include "src/lrenew/node_watch.h"
#include "src/lrenew/staged_lists.h"
#include "src/lrenew/unpacking.h"

namespace {

// Days searched backwards from today for a first instance.
constexpr std::int32_t kCreateSearchDays = 3660;

// The trace of the unpacked name; "Uncomressed" is how the log has always spelled it, and log
// readers match the line as it stands.
constexpr const char* kUncompressedTrace = "Uncomressed filename: %s";

FullUpdateOutcome fullUpdateOk(FullUpdateOutcome outcome) {
    writeLog('U', "try_full_update() OK");
    return outcome;
}

FullUpdateOutcome fullUpdateFailed() {
    writeLog('U', "try_full_update() failed");
    return FullUpdateOutcome::HardFailure;
}

// Copies full list `plain` to `newInstance` only when the copy passes the CRC its header states:
// a list still being received, or damaged, must never replace a good one. A refusal or failure
// is logged and recorded with its reason.
CopyResult copyCheckedList(UpdatePass& pass, const std::string& plain, const std::string& newInstance,
                           const std::function<void()>& whileNamed) {
    ListCrcCheck crc;
    CopyResult result = copyFileChecked(
        plain, newInstance, true,
        [&crc](int fd) {
            crc = checkListCrc(fd);
            return crc.passes();
        },
        whileNamed);
    if (result == CopyResult::Refused) {
        std::string reason = crc.readFailed
                                 ? plain + " cannot be read back"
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

// True when the regular files `a` and `b` hold the same bytes (false when either cannot be read).
bool sameContents(const std::string& a, const std::string& b) {
    FileHandle first(env().openWithoutWaiting(a, OpenMode::Read, false));
    FileHandle second(env().openWithoutWaiting(b, OpenMode::Read, false));
    if (!first.isOpen() || !second.isOpen()) return false;
    std::optional<FileStatus> sa = env().fileStatus(first.fd()), sb = env().fileStatus(second.fd());
    if (!sa || !sb || sa->kind != FileStatus::Kind::Regular || sb->kind != FileStatus::Kind::Regular ||
        sa->size != sb->size)
        return false;
    constexpr std::size_t kBlock = 64 << 10;
    std::vector<char> ba(kBlock), bb(kBlock);
    for (;;) {
        long na = env().readFile(first.fd(), ba.data(), kBlock);
        if (na < 0) return false;
        std::size_t got = 0;
        while (got < static_cast<std::size_t>(na)) {
            long nb = env().readFile(second.fd(), bb.data() + got, static_cast<std::size_t>(na) - got);
            if (nb <= 0) return false;
            got += static_cast<std::size_t>(nb);
        }
        if (std::memcmp(ba.data(), bb.data(), got) != 0) return false;
        if (na == 0) return env().readFile(second.fd(), bb.data(), 1) == 0;
    }
}

}  // namespace

FullUpdateOutcome try_full_update(UpdatePass& pass, const std::string* instance,
                                  const std::string& directory, FileList& fulllist, std::size_t j,
                                  std::int32_t day) {
    writeLog('U', "try_full_update()");
    if (fulllist.julians[j] == kUnusable) {
        writeLog('U', "try_full_update() failed (fulllist->julians[j]==-1)");
        return FullUpdateOutcome::NotApplied;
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
        writeLog('B', "%s does not contain nodelist for day %03d", plain->c_str(), expected);
        return fullUpdateOk(fulllist.julians[j] == kUnusable ? FullUpdateOutcome::NotApplied
                                                             : FullUpdateOutcome::OtherDay);
    }

    writeLog('C', "Found full update: %s", plain->c_str());
    std::string newInstance = pass.installDir + pass.nodelist().name + "." + dayExtension(expected);
    FullUpdateOutcome outcome = installFullList(pass, *plain, newInstance, instance);
    if (outcome == FullUpdateOutcome::HardFailure) return fullUpdateFailed();
    if (instance && outcome != FullUpdateOutcome::NotApplied)
        pass.report.applied.push_back(directory + fulllist.names[j]);
    return fullUpdateOk(outcome);
}

FullUpdateOutcome installFullList(UpdatePass& pass, const std::string& plain, const std::string& newInstance,
                                  const std::string* instance) {
    writeLog('O', "Copy '%s' to '%s'", plain.c_str(), newInstance.c_str());
    // The old instance goes as soon as the new one has its name (before the directory is synced),
    // so that a crash can hardly leave both behind.
    FullUpdateOutcome outcome = FullUpdateOutcome::Applied;
    if (instance) watchBeforeChange(pass, *instance);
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
    switch (copyCheckedList(pass, plain, newInstance, replaceOld)) {
        case CopyResult::Copied: return outcome;
        case CopyResult::Refused: return FullUpdateOutcome::NotApplied;
        case CopyResult::Failed: return FullUpdateOutcome::HardFailure;
    }
    return outcome;
}

int copyPlainFullUpdate(UpdatePass& pass, const char* caller) {
    const NodelistDef& def = pass.nodelist();
    const std::string& stem = *def.fullUpdateStem;
    if (!fileExists(stem)) {
        writeLog('C', "Full update '%s' not found", stem.c_str());
        writeLog('U', "%s() failed", caller);
        return 0;
    }
    writeLog('C', "Full update '%s' not an FTS5000 compatible", stem.c_str());
    if (!takeInboundFile(pass, stem)) {
        writeLog('U', "%s() failed", caller);
        return 0;
    }
    std::string target = pass.installDir + def.name;
    // A plain full update (a point list) is copied on every run; one equal to the list installed
    // changes nothing and must not count as a change.
    if (sameContents(stem, *pass.config.nodelistDir + def.name)) {
        writeLog('C', "Full update '%s' equals %s%s: nothing to copy", stem.c_str(),
                 pass.config.nodelistDir->c_str(), def.name.c_str());
        writeLog('U', "%s() OK", caller);
        pass.report.plainUnchanged = stem;
        return 1;
    }
    writeLog('O', "Copy '%s' to '%s'", stem.c_str(), target.c_str());
    if (copy_file(stem, target, true) != 0) {
        std::string reason = std::strerror(errno);
        writeLog('A', "Error copying '%s' to '%s'", stem.c_str(), target.c_str());
        writeLog('U', "%s() failed", caller);
        pass.fail("cannot copy " + stem + " to " + target + ": " + reason);
        return 0;
    }
    writeLog('U', "%s() OK", caller);
    pass.report.plainCopy = stem;
    return 1;
}

int create_instance(UpdatePass& pass) {
    writeLog('U', "create_instance()");
    const NodelistDef& def = pass.nodelist();
    if (!def.fullUpdateStem) {
        writeLog('A', "fullupdate not present");
        writeLog('U', "create_instance() failed");
        return 0;
    }
    PathParts stem = splitPath(*def.fullUpdateStem, kStemSeparators);
    std::string problem;
    std::optional<FileList> fulllist = find_nodelistfiles(stem.directory, stem.name, true, &problem);
    if (!problem.empty()) pass.fail(problem);

    if (!fulllist) return copyPlainFullUpdate(pass, "create_instance");

    int result = 0;
    for (std::int32_t day = pass.today; day > pass.today - kCreateSearchDays; --day) {
        bool decided = false;
        for (std::size_t j = 0; j < fulllist->count(); ++j) {
            switch (try_full_update(pass, nullptr, stem.directory, *fulllist, j, day)) {
                case FullUpdateOutcome::Applied:
                case FullUpdateOutcome::OldKept:
                    pass.report.createdFrom = stem.directory + fulllist->names[j];
                    result = 1;
                    decided = true;
                    break;
                case FullUpdateOutcome::HardFailure:
                    result = 0;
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
    writeLog('U', "create_instance() rc=%d", result);
    return result;
}
