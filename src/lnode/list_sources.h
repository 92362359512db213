#pragma once
// The lists lnode reads: each configured nodelist's current list, found as the updater finds it
// (or the plain copy NODELISTDIR/NAME where no day-numbered list exists), or the files given on
// the command line; each with the form and zone it is read in.

#include <optional>
#include <string>
#include <vector>

#include "config/record/config_record.h"
#include "nodelist/list_bytes.h"
#include "nodelist/nodelist_entries.h"

/// One list to read.
struct ListSource {
    std::string name;            ///< the configured nodelist's name, or the file's path
    std::string path;
    ListForm form = ListForm::Nodelist;
    unsigned zone = 0;           ///< of the entries before the list's first Zone line
    bool zoneKnown = false;      ///< the configuration or --zone named the zone
};

/// The form a configured `format` code (0 fts5000, 1 points24, 2 points4d) is read in.
ListForm listFormOf(int format);

/// The current list of each configured nodelist; a nodelist without one is named in `missing`
/// ("NAME: no list in DIR").
std::vector<ListSource> configuredLists(const ConfigRecord& config, std::vector<std::string>& missing);

/// The newest list of nodelist `name` kept in `keptDir` (ending in '/'): NAME.DDD, NAME.DDD.N and
/// NAME.N, newest by header date, then by the time it was kept; none when there is none.
std::optional<std::string> newestKeptList(const std::string& keptDir, const std::string& name);

/// A list's bytes held for reading, or why they cannot be read.
struct LoadedList {
    ListSource source;
    std::optional<ListBytes> bytes;
    std::string date;     ///< its header date as listDateText gives it
    std::string problem;  ///< when there are no bytes
};

/// Reads `source`'s file.
LoadedList loadList(ListSource source);

/// The day count of the header date of list bytes `text`; -1 when its header names none.
std::int32_t listDate(std::string_view text);

/// The header date of list bytes `text` as "2026-08-21", or "no date".
std::string listDateText(std::string_view text);
