#pragma once
// `meshconfig link ADDRESS` and `meshconfig area NAME`: the library's lookups of a link by its
// address and of areas by name. What they find is told in the configuration's own words (the
// statements that made the record, then what the lookup decided and why) or, with --json, as
// the objects of the configuration's document.

#include <cstdio>
#include <string>

#include "config/record/config_record.h"
#include "src/meshconfig/setting_views.h"
#include "src/meshconfig/statement_log.h"

/// How `link` and `area` answer.
struct LookupOptions {
    bool json = false;  ///< the JSON objects, not the words
    Secrets secrets = Secrets::Hidden;
};

/// The areas a name finds: the echo or local area, the netmail area and the file area.
struct AreaMatches {
    const AreaRecord* message = nullptr;  ///< an echo area, else a local area
    bool echo = false;                    ///< `message` is an echo area
    const AreaRecord* netmail = nullptr;
    const FileAreaRecord* file = nullptr;
};

/// The areas of `config` named `name`, as the library's lookups find them.
AreaMatches areasNamed(const ConfigRecord& config, const std::string& name);

/// Writes the link that `address` finds (the first link of that address), whether the address
/// is also an own address, and the areas it is subscribed to with its rights there; the load's
/// statements in `log`. 0; 1 after a message when no link has the address; 64 after one when
/// `address` is no address.
int writeLinkLookup(const ConfigRecord& config, const StatementLog& log, const std::string& address,
                    LookupOptions options, std::FILE* out);

/// Writes the echo or local area, the netmail area and the file area named `name` that there
/// are, with the rights of their links. 0; 1 after a message (naming the bad area that takes its
/// mail) when there is none.
int writeAreaLookup(const ConfigRecord& config, const StatementLog& log, const std::string& name,
                    LookupOptions options, std::FILE* out);
