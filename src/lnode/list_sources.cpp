/*
 * Finds and loads the lists lnode reads. configuredLists takes, for each configured nodelist, the
 * day-numbered list findNodelistIn returns, or else the plain file NAME in the nodelist directory.
 * newestKeptList ranks the kept copies in a directory by header date and then by status change
 * time. loadList reads a source's bytes and its header date. listDate and listDateText read the
 * date from the first line only, and only when that line starts with ';'.
 */
#include "src/lnode/list_sources.h"

#include <cerrno>
#include <cstring>
#include <tuple>

#include "helpers/env.h"
#include "helpers/text.h"
#include "nodelist/day_numbers.h"
#include "nodelist/header_date.h"
#include "nodelist/list_discovery.h"

namespace {

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

/// True when `entry` is a kept name of nodelist `name`: NAME.DDD, NAME.DDD.N or NAME.N (the
/// name's letters in any case).
bool keptNameOf(std::string_view entry, const std::string& name) {
    // The entry must be longer than NAME plus its dot, so `rest` holds at least one character. For
    // example, with name "NODELIST", the entry "nodelist.123" gives rest "123".
    if (entry.size() <= name.size() + 1 || entry[name.size()] != '.') return false;
    if (caseCompare(entry.substr(0, name.size()), name) != 0) return false;
    std::string_view rest = entry.substr(name.size() + 1);
    // An all-digit rest of any length but three is a kept number. "NODELIST.1" and "NODELIST.1234"
    // pass here, while "NODELIST.123" goes on to the day-number case.
    if (allDigits(rest) && rest.size() != 3) return true;                   // NAME.N
    std::string_view day = rest.substr(0, 3);
    if (!allDigits(day)) return false;
    if (rest.size() == 3) return true;                                      // NAME.DDD
    // "NODELIST.123.2" passes, but "NODELIST.123." fails because allDigits is false on the empty
    // tail.
    return rest[3] == '.' && allDigits(rest.substr(4));                     // NAME.DDD.N
}

}  // namespace

// Code 0 is read as a nodelist; every other code, 1 and 2 included, is read as a pointlist.
ListForm listFormOf(int format) { return format == 0 ? ListForm::Nodelist : ListForm::Pointlist; }

std::vector<ListSource> configuredLists(const ConfigRecord& config, std::vector<std::string>& missing) {
    std::vector<ListSource> lists;
    std::string dir = config.nodelistDir.value_or("");
    for (const NodelistDef& def : config.nodelists) {
        // A defaultZone of 0 leaves the zone unknown, so zoneKnown is set only for a nonzero zone.
        ListSource source{def.name, "", listFormOf(def.format), unsigned(def.defaultZone), def.defaultZone != 0};
        // Without a nodelist directory, every configured nodelist is named in `missing` and none
        // becomes a source.
        if (!config.nodelistDir) {
            missing.push_back(def.name + ": no nodelist directory configured");
            continue;
        }
        if (std::optional<DatedList> found = findNodelistIn(dir, def.name)) {
            source.path = found->path;
        } else if (std::optional<FileStatus> st = env().status(dir + def.name);
                   st && st->kind == FileStatus::Kind::Regular) {
            source.path = dir + def.name;  // the plain copy a full update without day number makes
        } else {
            missing.push_back(def.name + ": no list in " + dir);
            continue;
        }
        lists.push_back(std::move(source));
    }
    return lists;
}

std::optional<std::string> newestKeptList(const std::string& keptDir, const std::string& name) {
    std::optional<std::vector<std::string>> entries = env().listDirectory(keptDir);
    if (!entries) return std::nullopt;
    std::optional<std::string> newest;
    // The start value is never compared against, because the first fitting entry is taken through
    // `!newest`.
    std::tuple<std::int32_t, long long, long> best{-2, 0, 0};
    for (const std::string& entry : *entries) {
        if (!keptNameOf(entry, name)) continue;
        std::string path = keptDir + entry;
        std::optional<FileStatus> st = env().status(path);
        if (!st || st->kind != FileStatus::Kind::Regular) continue;
        // A list whose first line cannot be read keeps -1, which ranks below any non-negative day
        // count.
        std::int32_t date = -1;
        if (std::optional<std::string> first = firstLineOf(path)) date = headerLineDaycount(first->substr(0, 299));
        // Tuples compare member by member: header date first, then change seconds, then
        // nanoseconds. For example, {9000, 100, 0} beats {8999, 200, 0}.
        std::tuple<std::int32_t, long long, long> rank{date, st->changeTime.tv_sec, st->changeTime.tv_nsec};
        // The comparison is strict, so on a full tie the entry that listDirectory gave first is
        // kept.
        if (!newest || rank > best) {
            best = rank;
            newest = path;
        }
    }
    return newest;
}

LoadedList loadList(ListSource source) {
    LoadedList loaded{std::move(source), std::nullopt, "", ""};
    std::optional<FileStatus> st = env().status(loaded.source.path);
    // A directory is reported before reading, so its problem text does not depend on errno.
    if (st && st->kind == FileStatus::Kind::Directory) {
        loaded.problem = "is a directory";
        return loaded;
    }
    loaded.bytes = readListBytes(loaded.source.path);
    // The problem text is taken from errno as the failed readListBytes left it.
    if (!loaded.bytes) loaded.problem = std::strerror(errno);
    else loaded.date = listDateText(loaded.bytes->text());
    return loaded;
}

std::int32_t listDate(std::string_view text) {
    // When there is no '\n', find gives npos and the line is capped at 299 bytes; otherwise the
    // line stops before its '\n'.
    std::string_view first = text.substr(0, std::min<std::size_t>(text.find('\n'), 299));
    // A first line that does not start with ';' is not parsed and gives -1.
    if (first.empty() || first.front() != ';') return -1;
    return headerLineDaycount(std::string(first));
}

std::string listDateText(std::string_view text) {
    std::int32_t date = listDate(text);
    return date < 0 ? "no date" : isoDate(date);
}
