/*
 * Scans a directory for files that match a base name with a day-number extension and collects them
 * in a FileList, then picks the one whose header date is latest. find_nodelistfiles logs and fails
 * when the directory cannot be read or nothing matches. findNodelistIn reads each match's header
 * through read_header_date and keeps the highest day count.
 */
#include "nodelist/list_discovery.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "helpers/env.h"
#include "helpers/log.h"
#include "nodelist/day_numbers.h"
#include "nodelist/header_date.h"

bool filelist_add(FileList& list, std::string_view name) {
    // Capacity grows 5, 12, 26 and so on, and both vectors are reserved together so they stay the
    // same size.
    if (list.names.size() == list.capacity) {
        list.capacity = 2 * list.capacity + 2;
        list.names.reserve(list.capacity);
        list.julians.reserve(list.capacity);
    }
    list.names.emplace_back(name);
    list.julians.push_back(kNotExamined);
    return true;
}

std::optional<FileList> find_nodelistfiles(const std::string& directory, const std::string& base,
                                           bool anyFirst, std::string* problem) {
    FileList list;
    writeLog('U', "find_nodelistfiles()");
    std::optional<std::vector<std::string>> entries =
        env().listDirectory(directory.empty() ? std::string(".") : directory);
    if (!entries) {
        std::string reason = std::strerror(errno);
        writeLog('A', "Cannot read directory '%s': %s", directory.c_str(), reason.c_str());
        if (problem) *problem = "cannot read directory " + directory + ": " + reason;
        writeLog('U', "find_nodelistfiles() failed ");
        return std::nullopt;
    }
    writeLog('P', "Scan directory %s for %s", directory.c_str(), base.c_str());
    for (const std::string& entry : *entries) {
        if (!belongsToBaseName(entry, base, anyFirst)) continue;
        filelist_add(list, entry);
        writeLog('a', "Found: %s", entry.c_str());
    }
    // Finding no matches is also a failure, but it leaves `problem` untouched.
    if (list.count() == 0) {
        writeLog('U', "find_nodelistfiles() failed");
        return std::nullopt;
    }
    writeLog('U', "find_nodelistfiles() OK");
    return list;
}

std::optional<DatedList> findNodelistIn(const std::string& dir, const std::string& name) {
    writeLog('U', "findNodelist()");
    std::optional<FileList> list = find_nodelistfiles(dir, name, false);
    if (!list) {
        writeLog('U', "findNodelist() failed (not found)");
        return std::nullopt;
    }
    // Because `best` starts at -1, a file with an invalid header (-1) never wins, and on a tie the
    // earlier name in listing order is kept.
    std::int32_t best = -1;
    const std::string* bestName = nullptr;
    for (const std::string& name : list->names) {
        std::int32_t daycount = read_header_date(dir + name);
        if (daycount > best) {
            best = daycount;
            bestName = &name;
        }
    }
    // This is still null only when every header failed.
    if (!bestName) {
        writeLog('U', "findNodelist() failed (don't match)");
        return std::nullopt;
    }
    writeLog('U', "findNodelist() OK");
    return DatedList{dir + *bestName, best};
}
