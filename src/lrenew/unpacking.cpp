#include "src/lrenew/unpacking.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/record/unpack_matcher.h"
#include "helpers/command_template.h"
#include "helpers/env.h"
#include "helpers/inbound_file.h"
#include "helpers/log.h"
#include "helpers/path_parts.h"
#include "helpers/process_end.h"
#include "helpers/text.h"
#include "nodelist/day_numbers.h"
#include "src/lrenew/child_output.h"
#include "src/lrenew/inbound_limits.h"
#include "src/lrenew/nodelist_discovery.h"

namespace {

// Removes from `dir` every file whose name equals `name` without regard to case, so that a file
// left by an earlier unpack (or an earlier run) is never taken for what this archive holds.
bool removeStaleFiles(UpdatePass& pass, const std::string& dir, const std::string& name) {
    std::optional<std::vector<std::string>> entries = env().listDirectory(dir);
    if (!entries) return true;  // the unpacker will report an unusable directory itself
    for (const std::string& entry : *entries) {
        if (caseCompare(entry, name) != 0) continue;
        std::string path = dir + entry;
        if (!env().removeFile(path)) {
            std::string reason = std::strerror(errno);
            writeLog('A', "Cannot delete file '%s': %s", path.c_str(), reason.c_str());
            pass.fail("cannot delete " + path + ": " + reason);
            return false;
        }
        writeLog('N', "File '%s' removed", path.c_str());
    }
    return true;
}

// A new, empty directory under the pass's temporary directory for one unpack, so that nothing an
// earlier archive left (a FILE_ID.DIZ) can make an unpacker ask whether to overwrite it; none
// with the reason recorded when it cannot be made.
std::optional<std::string> freshUnpackDirectory(UpdatePass& pass) {
    static unsigned next = 0;
    for (;;) {
        std::string dir = pass.tempDir + "unpack." + std::to_string(++next);
        if (env().makeDirectory(dir, 0700)) return dir + "/";
        if (errno == EEXIST) continue;  // left by a run that was killed
        std::string reason = std::strerror(errno);
        writeLog('A', "Cannot create directory '%s': %s", dir.c_str(), reason.c_str());
        pass.fail("cannot create " + dir + ": " + reason);
        return std::nullopt;
    }
}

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
    const UnpackDef* unpacker = nullptr;  ///< the unpack statement whose signature matches
    bool unreadable = false;              ///< it could not be taken or read (recorded in the pass)
    std::int32_t headerDate = -1;         ///< without a matching signature: its header's day count
};

// Opens `archive` as a file from outside and matches it against the unpack signatures; without a
// match, also reads the header it would carry as a plain list.
PackedFile identifyPackedFile(UpdatePass& pass, const std::string& archive) {
    PackedFile packed;
    InboundFile inbound = openInboundFile(archive, sizeLimit());
    int fd = inbound.fd;
    if (fd < 0) {
        packed.unreadable = true;
        if (!inbound.error) {
            writeLog('A', "Not taking %s: %s", archive.c_str(), inbound.refusal.c_str());
            pass.fail(archive + " is not taken: " + inbound.refusal);
        } else {
            writeLog('A', "Cannot access %s: %s", archive.c_str(), inbound.refusal.c_str());
            pass.fail("cannot read " + archive + ": " + inbound.refusal);
        }
        return packed;
    }
    UnpackMatch match = matchUnpackDef(fd, pass.config.unpacks);
    if (match.seekFailed) {
        std::string reason = std::strerror(match.seekErrno);
        writeLog('A', "Seek error on %s: %s", archive.c_str(), reason.c_str());
        pass.fail("cannot read " + archive + ": " + reason);
    }
    packed.unpacker = match.def;
    if (!packed.unpacker) packed.headerDate = headerDateOfFile(fd);
    env().closeFile(fd);
    return packed;
}

// Runs `unpacker`'s command for `archive` into `destination` (the archive identified by
// identifyPackedFile); true when it exited with 0.
bool run_unpacker(UpdatePass& pass, const std::string& archive, const UnpackDef& unpacker,
                 const std::string& destination) {
    std::string command = fillShellCommandTemplate(unpacker.call, archive, "", destination);
    writeLog('6', "Executing '%s'", command.c_str());
    ChildLimits limits = unpackerLimits();
    ChildEnd end;
    int code = env().runShellCommand(command, childOutputToLog(), limits, &end);
    reportChildEnd(pass, "The unpacker of " + archive, limits, end);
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
    if (packed.unreadable) {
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
            return found(archive);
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
    std::string expectedName = unpackedName(name, expected);
    std::optional<std::string> unpackDir = freshUnpackDirectory(pass);
    if (!unpackDir) return failed();
    const std::string& tempDir = *unpackDir;
    if (!removeStaleFiles(pass, tempDir, expectedName) || !run_unpacker(pass, archive, *packed.unpacker, tempDir)) {
        writeLog('a', "Uncompress failed");
        return failed();
    }
    std::string unpacked = adaptcase(tempDir + expectedName);
    writeLog('a', "Expected uncompressed filename after adaptcase(): %s", unpacked.c_str());
    if (!env().linkStatus(unpacked)) {
        writeLog('B', "Uncompressed file '%s' does not exist", unpacked.c_str());
        PlainForm form;
        form.memberMissing = true;
        return failed(form);
    }
    if (!takeInboundFile(pass, unpacked)) return failed();
    return found(unpacked);
}
