#include "src/lrenew/unpacking.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/record/unpack_matcher.h"
#include "helpers/command_template.h"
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
#include "src/lrenew/nodelist_discovery.h"

namespace {

PlainForm failed(PlainForm form = {}) {
    writeLog('U', "get_uncompressed_filename() failed");
    return form;
}

PlainForm found(std::string path) {
    writeLog('U', "get_uncompressed_filename() OK");
    PlainForm form;
    form.path = std::move(path);
    return form;
}

}  // namespace

std::string unpackedName(const std::string& name, int expected) {
    return name.substr(0, name.size() - 3) + dayExtension(expected);
}

std::string adaptcase(const std::string& path) {
    if (env().status(path)) return path;
    PathParts parts = splitPath(path);
    std::optional<std::vector<std::string>> entries =
        env().listDirectory(parts.directory.empty() ? std::string(".") : parts.directory);
    if (!entries) return path;
    for (const std::string& entry : *entries)
        if (caseCompare(entry, parts.name) == 0) return parts.directory + entry;
    return path;
}

namespace {

// What an update file named in the packed form turned out to be.
struct PackedFile {
    std::optional<std::string> copy;      ///< its private copy; none when it was not taken
    const UnpackDef* unpacker = nullptr;  ///< the unpack statement whose signature matches
    std::int32_t headerDate = -1;         ///< without a matching signature: its header's day count
};

// Takes `archive` (a private copy of the file as checked) and matches it against the unpack
// signatures; without a match, also reads the header it would carry as a plain list.
PackedFile identifyPackedFile(UpdatePass& pass, const std::string& archive) {
    PackedFile packed;
    packed.copy = takeUpdateFile(pass, archive);
    if (!packed.copy) return packed;
    FileHandle file(env().openFile(*packed.copy, OpenMode::Read));
    if (!file.isOpen()) {
        std::string reason = std::strerror(errno);
        writeLog('A', "Cannot access %s: %s", packed.copy->c_str(), reason.c_str());
        pass.fail("cannot read " + *packed.copy + ": " + reason);
        packed.copy.reset();
        return packed;
    }
    UnpackMatch match = matchUnpackDef(file.fd(), pass.config.unpacks);
    if (match.seekFailed) {
        std::string reason = std::strerror(match.seekErrno);
        writeLog('A', "Seek error on %s: %s", archive.c_str(), reason.c_str());
        pass.fail("cannot read " + archive + ": " + reason);
    }
    packed.unpacker = match.def;
    if (!packed.unpacker) packed.headerDate = headerDateOfFile(file.fd());
    return packed;
}

// Runs `unpacker`'s command on `copy`, the private copy of update file `archive` (identified by
// identifyPackedFile), into `destination`; true when it exited with 0.
bool run_unpacker(UpdatePass& pass, const std::string& archive, const std::string& copy, const UnpackDef& unpacker,
                  const std::string& destination) {
    std::string command = fillShellCommandTemplate(unpacker.call, copy, "", destination);
    writeLog('6', "Executing '%s'", command.c_str());
    ChildLimits limits = unpackerLimits(pass, destination);
    ChildEnd end;
    int code = env().runShellCommand(command, childOutputToLog(), limits, &end);
    // An unpacker that wrote more than the budget before it was looked at has gone beyond it too.
    std::uint64_t written = bytesUnder(destination);
    if (written > pass.share.budgetLeft) end.stopped = true;
    spendBudget(pass, written);
    reportChildEnd(pass, "The unpacker of " + archive, limits, end);
    if (end.stopped) return false;
    if (code != 0) {
        writeLog('6', "Unpacker returned exit code '%d'", code);
        if (!end.timedOut)  // a time limit reached is the reason already recorded
            pass.fail("the unpacker of " + archive + " returned exit code " + std::to_string(code));
        return false;
    }
    return true;
}

}  // namespace

PlainForm get_uncompressed_filename(UpdatePass& pass, const std::string& directory, const std::string& name,
                                    int expected) {
    writeLog('U', "get_uncompressed_filename()");
    if (name.size() < 4) {
        std::fprintf(stderr, "Assertion failed: l >= 4, file ../src/lrenew\n");
        abortProcess();
    }
    DayMatch match = matchDayExtension(name, expected);
    if (match == DayMatch::Unpacked) {
        writeLog('a', "File '%s' is not compressed", name.c_str());
        // Used in place; whoever reads it opens it again as a file from outside.
        if (!takeInboundFile(pass, directory + name)) return failed();
        return found(directory + name);
    }
    if (match == DayMatch::None) {
        writeLog('a', "File suffix %d does not match exp day %d", extensionSuffixValue(name), expected);
        PlainForm form;
        form.otherDay = true;
        return failed(form);
    }

    writeLog('a', "File '%s' is compressed", name.c_str());
    std::string archive = directory + name;
    PackedFile packed = identifyPackedFile(pass, archive);
    if (!packed.copy) {
        writeLog('a', "Uncompress failed");
        return failed();
    }
    if (!packed.unpacker) {
        // No unpack statement recognises the file. Networks publish plain lists under an
        // archive's name, and a plain day-numbered file of another day ends in the same two
        // digits as this one: neither is a failed archive.
        if (packed.headerDate != -1 && dayOfYear(packed.headerDate) == expected) {
            writeLog('C', "%s matches no unpack signature but is the nodelist of day %03d: taken as it stands",
                     archive.c_str(), expected);
            return found(*packed.copy);
        }
        if (isDigit(name[name.size() - 3]) || packed.headerDate != -1) {
            writeLog('a', "File '%s' is a plain file of another day", name.c_str());
            PlainForm form;
            form.otherDay = true;
            form.plainDate = packed.headerDate;
            return failed(form);
        }
        writeLog('A', "Did not find an appropriate unpacker for %s", archive.c_str());
        pass.fail("no unpacker recognises " + archive);
        writeLog('a', "Uncompress failed");
        return failed();
    }
    // An archive is unpacked once in a nodelist's turn, into a fresh directory of its own (nothing
    // an earlier archive left can make an unpacker ask whether to overwrite it); for another day
    // its members are looked at again where they are.
    std::string unpackDir;
    if (auto known = pass.unpacked.find(*packed.copy); known != pass.unpacked.end()) {
        unpackDir = known->second;
    } else {
        std::optional<std::string> fresh = makeWorkDirectory(pass, "unpack");
        if (!fresh) return failed();
        unpackDir = *fresh;
        if (!run_unpacker(pass, archive, *packed.copy, *packed.unpacker, unpackDir)) {
            writeLog('a', "Uncompress failed");
            return failed();
        }
        pass.unpacked.emplace(*packed.copy, unpackDir);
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
        return failed(form);
    }
    if (!takeInboundFile(pass, unpacked)) return failed();
    return found(unpacked);
}
