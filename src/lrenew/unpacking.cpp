#include "src/lrenew/unpacking.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/record/unpack_matcher.h"
#include "helpers/command_template.h"
#include "helpers/directory_tree.h"
#include "helpers/env.h"
#include "helpers/file_handle.h"
#include "helpers/log.h"
#include "helpers/path_parts.h"
#include "helpers/process_end.h"
#include "helpers/text.h"
#include "nodelist/day_numbers.h"
#include "nodelist/header_date.h"
#include "src/lrenew/children.h"
#include "src/lrenew/taken_files.h"

namespace {

// The module path the assertion of a name too short to be an update file names; the assertion's
// text is part of the message as the updater's users know it.
constexpr const char* kAssertedModule = "../src/lrenew";

// Names of an archive's members an outcome gives before "and N more".
constexpr std::size_t kMembersNamed = 3;

PlainForm failed(PlainForm form = {}) {
    writeLog('U', "get_uncompressed_filename() failed");
    return form;
}

PlainForm found(std::string path, StepResult met = {}) {
    writeLog('U', "get_uncompressed_filename() OK");
    PlainForm form;
    form.path = std::move(path);
    form.met = std::move(met);
    return form;
}

PlainForm failedWith(const Failure& failure) {
    PlainForm form;
    form.met.fail(failure);
    writeLog('a', "Uncompress failed");
    return failed(std::move(form));
}

// The failure of an update file that holds nothing at all (still being received, or cut off):
// said as what it is, not as an archive no unpacker knows.
Failure emptyFile(const std::string& path) { return notTaken(path, "the file is empty"); }

// "A, B and 3 more": the entries of the unpack directory `directory`.
std::string membersOf(const std::string& directory) {
    std::optional<std::vector<std::string>> entries = env().listDirectory(directory);
    if (!entries || entries->empty()) return "nothing";
    std::string text;
    for (std::size_t i = 0; i < entries->size() && i < kMembersNamed; ++i)
        text += (i == 0 ? "" : ", ") + (*entries)[i];
    if (entries->size() > kMembersNamed) text += " and " + std::to_string(entries->size() - kMembersNamed) + " more";
    return text;
}

// Runs `unpacker`'s command on `copy`, the private copy of update file `archive`, into
// `destination`; the failure when it did not exit with 0.
std::optional<Failure> run_unpacker(Workspace& work, const std::string& archive, const std::string& copy,
                                    const UnpackDef& unpacker, const std::string& destination) {
    std::string command = fillShellCommandTemplate(unpacker.call, copy, "", destination);
    writeLog('6', "Executing '%s'", command.c_str());
    ChildLimits limits = unpackerLimits(work, destination);
    ChildEnd end;
    int code = env().runShellCommand(command, childOutputToLog(), limits, &end);
    // An unpacker that wrote more than the budget before it was looked at has gone beyond it too.
    std::uint64_t written = 0;
    if (FileHandle dir(env().openDirectoryAt(kNoDirectory, destination)); dir.isOpen()) written = bytesInTree(dir.fd());
    if (written > work.budgetLeft()) end.stopped = true;
    work.spend(written);
    std::optional<Failure> ended = childEndFailure("The unpacker of " + archive, limits, end);
    // Stopped at once: nothing of its exit code matters.
    if (ended && (end.stopped || end.stoppedBySignal != 0)) return ended;
    if (ended) {
        writeLog('A', "%s", ended->logged.c_str());
        ended->logged.clear();
    }
    if (code != 0) {
        writeLog('6', "Unpacker returned exit code '%d'", code);
        if (!ended) return Failure{"", "the unpacker of " + archive + " returned exit code " + std::to_string(code)};
    }
    return ended;
}

}  // namespace

std::string unpackedName(const std::string& name, int expected) {
    return name.substr(0, name.size() - 3) + dayExtension(expected);
}

std::string adaptcase(const std::string& path) {
    if (env().linkStatus(path)) return path;
    PathParts parts = splitPath(path);
    std::optional<std::vector<std::string>> entries =
        env().listDirectory(parts.directory.empty() ? std::string(".") : parts.directory);
    if (!entries) return path;
    for (const std::string& entry : *entries)
        if (caseCompare(entry, parts.name) == 0) return parts.directory + entry;
    return path;
}

PlainForm get_uncompressed_filename(const PassContext& ctx, Workspace& work, const std::string& directory,
                                    const std::string& name, int expected) {
    writeLog('U', "get_uncompressed_filename()");
    if (name.size() < 4) {
        std::fprintf(stderr, "Assertion failed: l >= 4, file %s\n", kAssertedModule);
        abortProcess();
    }
    DayMatch match = matchDayExtension(name, expected);
    if (match == DayMatch::None) {
        writeLog('a', "File suffix %d does not match exp day %d", extensionSuffixValue(name), expected);
        PlainForm form;
        form.otherDay = true;
        return failed(std::move(form));
    }
    std::string path = directory + name;
    InboundOpen in = openInboundFile(path);
    if (!in.opened) {
        PlainForm form;
        if (std::optional<Failure> refusal = in.refusalOf(path)) form.met.fail(*refusal);
        return failed(std::move(form));
    }
    InboundFile& file = *in.opened;
    if (match == DayMatch::Unpacked) {
        writeLog('a', "File '%s' is not compressed", name.c_str());
        if (file.status.size == 0) return failedWith(emptyFile(path));
        // Used in place; whoever reads it opens it again as a file from outside.
        return found(path);
    }

    writeLog('a', "File '%s' is compressed", name.c_str());
    if (file.status.size == 0) return failedWith(emptyFile(path));
    // Identified as it was opened, before anything is copied: a file that matches nothing costs
    // nothing of the pass's budget.
    UnpackMatch unpacker = matchUnpackDef(file.file.fd(), ctx.config.unpacks);
    StepResult met;
    if (unpacker.seekFailed) {
        std::string reason = std::strerror(unpacker.seekErrno);
        met.fail(Failure{"Seek error on " + path + ": " + reason, "cannot read " + path + ": " + reason});
    }
    if (!unpacker.def) {
        std::int32_t headerDate = headerDateOfFile(file.file.fd());
        // No unpack statement recognises the file. Networks publish plain lists under an
        // archive's name, and a plain day-numbered file of another day ends in the same two
        // digits as this one: neither is a failed archive.
        if (headerDate != -1 && dayOfYear(headerDate) == expected) {
            writeLog('C', "%s matches no unpack signature but is the nodelist of day %03d: taken as it stands",
                     path.c_str(), expected);
            Made<std::string> copy = takeOpenFile(work, path, file);
            if (!copy) return failedWith(*copy.failure);
            return found(*copy.value, std::move(met));
        }
        if (isDigit(name[name.size() - 3]) || headerDate != -1) {
            writeLog('a', "File '%s' is a plain file of another day", name.c_str());
            PlainForm form;
            form.otherDay = true;
            form.plainDate = headerDate;
            form.met = std::move(met);
            return failed(std::move(form));
        }
        writeLog('A', "Did not find an appropriate unpacker for %s", path.c_str());
        return failedWith(Failure{"", "no unpacker recognises " + path});
    }
    Made<std::string> copy = takeOpenFile(work, path, file);
    if (!copy) return failedWith(*copy.failure);
    // An archive is unpacked once in a nodelist's turn, into a fresh directory of its own (nothing
    // an earlier archive left can make an unpacker ask whether to overwrite it); for another day
    // its members are looked at again where they are.
    std::string unpackDir;
    if (auto known = work.unpacked.find(*copy.value); known != work.unpacked.end()) {
        unpackDir = known->second;
    } else {
        Made<std::string> fresh = work.makeDirectory("unpack");
        if (!fresh) return failedWith(*fresh.failure);
        unpackDir = *fresh.value;
        if (std::optional<Failure> unpackFailed = run_unpacker(work, path, *copy.value, *unpacker.def, unpackDir))
            return failedWith(*unpackFailed);
        work.unpacked.emplace(*copy.value, unpackDir);
    }
    std::string expectedName = unpackedName(name, expected);
    std::string unpacked = adaptcase(unpackDir + expectedName);
    writeLog('a', "Expected uncompressed filename after adaptcase(): %s", unpacked.c_str());
    if (!env().linkStatus(unpacked)) {
        writeLog('B', "Uncompressed file '%s' does not exist", unpacked.c_str());
        // The archive may still hold the file of another day it is named for.
        PlainForm form;
        form.otherDay = true;
        form.memberMissing = true;
        form.holds = membersOf(unpackDir);
        form.met = std::move(met);
        return failed(std::move(form));
    }
    // What the archive held is a file from outside too.
    InboundOpen member = openInboundFile(unpacked);
    if (!member.opened) {
        if (std::optional<Failure> refusal = member.refusalOf(path + " (its " + expectedName + ")"))
            return failedWith(*refusal);
        return failed();
    }
    return found(unpacked, std::move(met));
}
