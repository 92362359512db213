#include "src/ldiff/ldiff.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "helpers/atomic_file.h"
#include "helpers/file_handle.h"
#include "helpers/file_helpers.h"
#include "nodelist/converted_line_ends.h"
#include "nodelist/list_names.h"
#include "nodelist/nodelist_header.h"
#include "src/ldiff/line_diff.h"
#include "src/ldiff/list_index.h"
#include "src/ldiff/nodediff_output.h"

namespace {

constexpr int kFailed = 8;
// Line numbers are 32 bits wide; the two highest values mark "no line" and "several lines".
constexpr std::size_t kMostLines = 0xFFFFFFF0u;
// Seeds tried before giving up on telling lines apart: each draws new hashes, so a second one is
// already needed only by a chance too small to observe.
constexpr std::uint64_t kSeeds = 4;

int refuse(const char* format, const std::string& a, const std::string& b = "") {
    std::fprintf(stderr, format, a.c_str(), b.c_str());
    return kFailed;
}

/// A list ldiff has opened and read: its header as lpatch reads it and its lines.
struct OpenList {
    std::string name;
    FileHandle file;
    NodelistHeader header;
    ListIndex index;
};

/// Opens and reads the list `name`; the exit code of a refusal, or nullopt when it is a nodelist:
/// lpatch's header reader accepts its first line, and the mark does not cut that line short.
std::optional<int> openList(const std::string& name, LineHash hash, OpenList& list) {
    list.name = name;
    list.file.adopt(env().openFile(name, OpenMode::Read));
    if (!list.file.isOpen()) return refuse("Cannot open %s: %s.\n", name, std::strerror(errno));
    list.header = read_nodelist_header(list.file.fd());
    list.index = indexList(list.file.fd(), hash, 0);
    if (list.index.readFailed) return refuse("Cannot read %s.\n", name);
    if (!list.header.ok || list.index.firstLine.empty() || list.index.firstLine.back() != '\n')
        return refuse("%s is not a nodelist: its first line is no nodelist header.\n", name);
    if (list.index.hashes.size() > kMostLines) return refuse("%s has more lines than ldiff can handle.\n", name);
    return std::nullopt;
}

/// The CRC of the bytes after the list's first line up to its mark; nullopt when they cannot be read.
std::optional<std::uint16_t> bodyCrc(const OpenList& list) {
    bool failed = env().seekFile(list.file.fd(), static_cast<std::int64_t>(list.index.firstLine.size()), SEEK_SET) < 0;
    std::uint16_t crc = failed ? 0 : crc_of_rest(list.file.fd(), &failed);
    if (failed) return std::nullopt;
    return crc;
}

/// Refuses a new list that lpatch could not make or would not accept as the result of a
/// nodediff named for its day: lpatch ends the list after its last line end and checks the day
/// number and the CRC of the list it makes.
std::optional<int> checkNewList(const std::string& name, const OpenList& list) {
    if (list.index.openLastLine)
        return refuse("The last line of %s has no line end; lpatch cannot make such a list.\n", name);
    if (list.header.day != dayNumberOfName(name)) {
        std::fprintf(stderr, "The header of %s gives day number %u, its name %03u; lpatch would refuse the list.\n",
                     name.c_str(), unsigned{list.header.day}, unsigned{dayNumberOfName(name)});
        return kFailed;
    }
    if (!list.header.has_crc) return std::nullopt;
    std::optional<std::uint16_t> crc = bodyCrc(list);
    if (!crc) return refuse("Cannot read %s.\n", name);
    if (list.header.crc != *crc) {
        std::fprintf(stderr,
                     "%s does not pass its CRC test (the header says %u, the list gives %u); lpatch would refuse "
                     "the list.\n",
                     name.c_str(), unsigned{list.header.crc}, unsigned{*crc});
        if (matchesWithCrLfLineEnds(list.file.fd(), static_cast<std::int64_t>(list.index.firstLine.size()),
                                    list.header.crc))
            std::fputs(convertedLineEndsNote(name).c_str(), stderr);
        return kFailed;
    }
    return std::nullopt;
}

/// Finds the commands from the old list to the new one by line hashes and checks them against
/// the lines themselves, drawing new hashes while two different lines share one; the exit code of
/// a refusal, or nullopt when `commands` are found.
std::optional<int> findCommands(OpenList& oldList, OpenList& newList, LineHash hash,
                                std::vector<EditCommand>& commands) {
    for (std::uint64_t seed = 0; seed < kSeeds; ++seed) {
        if (seed > 0) {
            oldList.index = indexList(oldList.file.fd(), hash, seed);
            newList.index = indexList(newList.file.fd(), hash, seed);
        }
        CopyCheck check = CopyCheck::ReadFailed;
        if (!oldList.index.readFailed && !newList.index.readFailed) {
            commands = editCommands(diffLines(oldList.index.hashes, newList.index.hashes),
                                    static_cast<std::uint32_t>(newList.index.hashes.size()));
            check = checkCopies(oldList.file.fd(), newList.file.fd(), commands);
        }
        if (check == CopyCheck::Hold) return std::nullopt;
        if (check == CopyCheck::ReadFailed)
            return refuse("Cannot read %s or %s to the end.\n", oldList.name, newList.name);
    }
    return refuse("Cannot tell the lines of %s and %s apart.\n", oldList.name, newList.name);
}

/// Writes the nodediff to DIFF (named only when complete) or to standard output; the exit code.
int output(const LdiffArguments& args, OpenList& oldList, OpenList& newList,
           const std::vector<EditCommand>& commands) {
    const std::string& first = oldList.index.firstLine;
    // Command lines end as the nodediff's first line does.
    std::string_view lineEnd = first.size() >= 2 && first[first.size() - 2] == '\r' ? "\r\n" : "\n";
    std::string target = args.diffName.value_or("standard output");
    std::optional<AtomicFile> diffFile;
    if (args.diffName) {
        diffFile.emplace(*args.diffName, "ldiff");
        if (!diffFile->create()) return refuse("Cannot create %s: %s.\n", target, std::strerror(errno));
    }
    int error = 0;
    int outFd = diffFile ? diffFile->fd() : STDOUT_FILENO;
    switch (writeNodediff(outFd, newList.file.fd(), first, lineEnd, commands, error)) {
        case WriteOutcome::Written: break;
        case WriteOutcome::ReadFailed: return refuse("Cannot read %s.\n", args.newName);
        case WriteOutcome::WriteFailed: return refuse("Cannot write %s: %s.\n", target, std::strerror(error));
    }
    if (!diffFile) return 0;
    switch (diffFile->commit(true)) {
        case AtomicFile::Commit::Done: return 0;
        case AtomicFile::Commit::RenameFailed:
            return refuse("Cannot create %s: %s.\n", target, std::strerror(errno));
        case AtomicFile::Commit::WriteFailed:
        case AtomicFile::Commit::NotDurable: break;
    }
    return refuse("Cannot write %s: %s.\n", target, std::strerror(errno));
}

}  // namespace

int makeNodediff(const LdiffArguments& args, LineHash hash) {
    const std::string& oldName = args.oldName;
    const std::string& newName = args.newName;
    if (!isDayNumberedName(newName))
        return refuse("%s has no day number: the name of the new list must end in a dot and three digits.\n", newName);
    if (sameFile(oldName, newName)) return refuse("%s and %s are the same file.\n", oldName, newName);
    for (const std::string* list : {&oldName, &newName})
        if (args.diffName && sameFile(*args.diffName, *list))
            return refuse("%s and %s are the same file.\n", *args.diffName, *list);
    if (isDayNumberedName(oldName) && dayNumberOfName(oldName) == dayNumberOfName(newName))
        return refuse("%s and %s carry the same day number; lpatch cannot apply a nodediff between them.\n", oldName,
                      newName);

    OpenList oldList, newList;
    if (std::optional<int> refused = openList(oldName, hash, oldList)) return *refused;
    if (std::optional<int> refused = openList(newName, hash, newList)) return *refused;
    if (std::optional<int> refused = checkNewList(newName, newList)) return *refused;

    std::vector<EditCommand> commands;
    if (std::optional<int> refused = findCommands(oldList, newList, hash, commands)) return *refused;
    return output(args, oldList, newList, commands);
}

int ldiffMain(int argc, char** argv) {
    std::optional<LdiffArguments> args = parseLdiffArguments(argc, argv);
    if (!args) {
        printLdiffUsage(stderr, false);
        return kFailed;
    }
    if (args->request == LdiffArguments::Request::Help) {
        printLdiffUsage(stdout, true);
        return 0;
    }
    if (args->request == LdiffArguments::Request::Version) {
        std::printf("%s\n", ldiffBannerLine().c_str());
        return 0;
    }
    return makeNodediff(*args);
}
