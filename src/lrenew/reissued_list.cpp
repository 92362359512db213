#include "src/lrenew/reissued_list.h"

#include "helpers/log.h"
#include "helpers/text.h"
#include "nodelist/day_numbers.h"
#include "nodelist/header_date.h"
#include "src/lrenew/full_update.h"
#include "src/lrenew/unpacking.h"

ReissueSearch takeReissuedList(UpdatePass& pass, const std::string& directory, FileList* fulls,
                               const std::string& instance, std::int32_t current, const std::string& wanted) {
    ReissueSearch search;
    if (!fulls) return search;
    int day = dayOfYear(current);
    for (const std::string& name : fulls->names) {
        if (matchDayExtension(name, day) == DayMatch::None) continue;
        ++search.lookedAt;
        writeLog('a', "Checking %s%s for the list the nodediff was made against", directory.c_str(), name.c_str());
        std::optional<std::string> plain = get_uncompressed_filename(pass, directory, name, day).path;
        if (!plain || firstLineOf(*plain) != wanted) continue;
        writeLog('C', "Found the re-issued list: %s", plain->c_str());
        std::string newInstance = pass.newListPath(day);
        FullUpdateOutcome outcome = installFullList(pass, *plain, newInstance, current, &instance);
        if (outcome != FullUpdateOutcome::Applied && outcome != FullUpdateOutcome::OldKept) continue;
        std::string file = directory + name;
        std::string taken = file + " of " + isoDate(current) + " (CRC " + headerCrcText(wanted) + ")";
        writeLog('C', "Taken the re-issued list %s in place of %s", taken.c_str(), instance.c_str());
        pass.report.reissueTaken = taken;
        pass.report.applied.push_back(file);
        search.instance = newInstance;
        return search;
    }
    return search;
}

std::string headerCrcText(const std::string& line) {
    std::size_t at = line.find(':');
    if (at == std::string::npos) return "none";
    while (at < line.size() && line[at] != '\n' && !isDigit(line[at])) ++at;
    std::size_t end = at;
    while (end < line.size() && isDigit(line[end])) ++end;
    return end > at ? line.substr(at, end - at) : std::string("none");
}
