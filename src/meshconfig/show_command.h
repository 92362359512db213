#pragma once
// `meshconfig show`: the statements of a load written back as a configuration that the loader
// reads into the same record, flattened (includes, conditions and variables done), with the
// settings at their defaults before them (or, with -n, only what makes a difference). Passwords
// are written as ******** unless asked for.

#include <cstdio>
#include <string>

#include "config/record/config_record.h"
#include "src/meshconfig/statement_log.h"

/// How show writes.
struct ShowOptions {
    bool onlyChanges = false;  ///< -n: no defaults, no statement that leaves its setting as it was
    bool origin = false;       ///< --origin: each statement's file and line in a comment
    bool showSecrets = false;  ///< --show-secrets: passwords as they are, not as ********
};

/// Writes to `out` the configuration whose load `log` recorded into `config`, read from
/// `topFile`, under a header line that says whether its secrets are shown and so whether it
/// loads back into the same record. Returns 0, or 1 after saying on standard error what the
/// output cannot give back (hidden secrets aside, which the header says).
int writeShownConfiguration(const StatementLog& log, const ConfigRecord& config,
                            const std::string& topFile, ShowOptions options, std::FILE* out);
