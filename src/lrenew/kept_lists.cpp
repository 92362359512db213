#include "src/lrenew/kept_lists.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tuple>
#include <vector>

#include "helpers/file_handle.h"
#include "helpers/guarded_directory.h"
#include "helpers/log.h"
#include "helpers/path_parts.h"
#include "helpers/text.h"
#include "nodelist/day_numbers.h"
#include "nodelist/header_date.h"
#include "src/lrenew/taken_files.h"

namespace {

// The most numbered names tried for one list (NAME.DDD.2 ... or NAME.1 ...): far beyond what
// --keep allows, so only a directory filled by something else runs out of them.
constexpr unsigned kMostNumbers = 100000;

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c); });
}

// The name `replaced` is kept as in the directory open as `dirFd`: its own name when free (a
// list of a day), then that name with .2, .3 ...; a plain list without a day number gets .1,
// .2 ...; none when every name is taken.
std::optional<std::string> freeKeptName(int dirFd, const std::string& list, const std::string& nodelist) {
    bool dayNumbered = belongsToBaseName(list, nodelist, false);
    if (dayNumbered && !env().linkStatusAt(dirFd, list)) return list;
    for (unsigned n = dayNumbered ? 2 : 1; n < kMostNumbers; ++n) {
        std::string name = list + "." + std::to_string(n);
        if (!env().linkStatusAt(dirFd, name)) return name;
    }
    return std::nullopt;
}

ListNotKept notKept(const std::string& list, const std::string& reason) {
    writeLog('B', "Cannot keep '%s': %s", list.c_str(), reason.c_str());
    return ListNotKept{splitPath(list).name, reason};
}

// Gives the list `replaced` the name `name` in the directory open as `dirFd`: a further name of
// it, or a copy (with its times) where it cannot have one; false with errno.
bool keepAs(const std::string& replaced, int dirFd, const std::string& name) {
    if (env().linkAt(kNoDirectory, replaced, dirFd, name)) return true;
    FileHandle in(env().openWithoutWaiting(replaced, OpenMode::Read, false));
    std::optional<FileStatus> st = in.isOpen() ? env().fileStatus(in.fd()) : std::nullopt;
    return st && copyOpenFileTo(in.fd(), st->size, dirFd, name, 0666, &*st);
}

// Removes the kept lists of `nodelist` in the directory open as `dir` beyond the newest `keep`:
// newest first by the date in their headers, then by when they were kept.
void pruneKeptLists(const GuardedDirectory& dir, const std::string& nodelist, unsigned keep) {
    std::vector<std::tuple<std::int32_t, std::int64_t, long, std::string>> lists;
    std::optional<std::vector<std::string>> entries = env().listDirectoryAt(dir.fd());
    if (!entries) return;
    for (const std::string& entry : *entries) {
        if (!isKeptListOf(entry, nodelist)) continue;
        FileHandle file(env().openFileAt(dir.fd(), entry, OpenMode::Read, 0));
        std::optional<FileStatus> st = file.isOpen() ? env().fileStatus(file.fd()) : std::nullopt;
        if (!st || st->kind != FileStatus::Kind::Regular) continue;
        lists.emplace_back(headerDateOfFile(file.fd()), static_cast<std::int64_t>(st->changeTime.tv_sec),
                           st->changeTime.tv_nsec, entry);
    }
    std::sort(lists.begin(), lists.end(), [](const auto& a, const auto& b) { return a > b; });
    for (std::size_t i = keep; i < lists.size(); ++i) {
        const std::string& entry = std::get<3>(lists[i]);
        if (env().removeAt(dir.fd(), entry, false))
            writeLog('N', "File '%s' removed", (dir.path() + entry).c_str());
        else
            writeLog('A', "Cannot delete file '%s': %s", (dir.path() + entry).c_str(), std::strerror(errno));
    }
}

}  // namespace

bool isKeptListOf(const std::string& entry, const std::string& name) {
    if (entry.size() <= name.size() + 1 || casePrefixCompare(entry, name, name.size()) != 0 ||
        entry[name.size()] != '.')
        return false;
    std::string_view rest = std::string_view(entry).substr(name.size() + 1);
    if (allDigits(rest)) return true;  // NAME.DDD or NAME.N
    return rest.size() > 4 && allDigits(rest.substr(0, 3)) && rest[3] == '.' && allDigits(rest.substr(4));
}

std::optional<UpdateEvent> keepReplacedList(const PassContext& ctx, const std::string& replaced) {
    if (ctx.options.keep == 0) return std::nullopt;
    std::string shown = ctx.nodelistDir() + kKeptDirectoryName + "/";
    GuardedOpen opened =
        openGuardedDirectory(kNoDirectory, ctx.nodelistDir() + kKeptDirectoryName, shown, DirectoryRule::Own, 0755);
    if (!opened.directory) return notKept(replaced, ctx.nodelistDir() + kKeptDirectoryName + ": " + opened.refusal);
    const GuardedDirectory& dir = *opened.directory;
    std::string list = splitPath(replaced).name;
    std::optional<std::string> name = freeKeptName(dir.fd(), list, ctx.nodelist().name);
    if (!name) return notKept(replaced, "every name for it in " + shown + " is taken");
    if (!keepAs(replaced, dir.fd(), *name)) return notKept(replaced, std::strerror(errno));
    writeLog('O', "Kept '%s' as '%s'", replaced.c_str(), (shown + *name).c_str());
    pruneKeptLists(dir, ctx.nodelist().name, ctx.options.keep);
    return ListKept{*name};
}

std::optional<UpdateEvent> wouldKeepReplacedList(const PassContext& ctx, const std::string& replaced) {
    if (ctx.options.keep == 0) return std::nullopt;
    std::string shown = ctx.nodelistDir() + kKeptDirectoryName + "/";
    std::string list = splitPath(replaced).name;
    GuardedOpen opened =
        openGuardedDirectory(kNoDirectory, ctx.nodelistDir() + kKeptDirectoryName, shown, DirectoryRule::Own, 0);
    if (!opened.directory && opened.error == ENOENT) return ListKept{list};  // a run makes it
    if (!opened.directory) return ListNotKept{list, ctx.nodelistDir() + kKeptDirectoryName + ": " + opened.refusal};
    std::optional<std::string> name = freeKeptName(opened.directory->fd(), list, ctx.nodelist().name);
    if (!name) return ListNotKept{list, "every name for it in " + shown + " is taken"};
    return ListKept{*name};
}
