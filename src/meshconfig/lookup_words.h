#pragma once
// What `meshconfig link` and `meshconfig area` write without --json: the statements that made
// the record, as the configuration holds them (each with its file and line), then, in comment
// lines, what the lookup decided and the rights of each subscription with the rules that
// decided them. The output reads as a piece of configuration.

#include <cstddef>
#include <cstdio>
#include <string>

#include "config/record/config_record.h"
#include "src/meshconfig/lookup_commands.h"

/// Writes link `link` of `config`, which `address` found, with the statements of `log`.
void writeLinkLookupWords(const ConfigRecord& config, const StatementLog& log, std::size_t link,
                          const Address& address, Secrets secrets, std::FILE* out);

/// Writes the areas of `matches`, which `name` found, with the statements of `log`.
void writeAreaLookupWords(const ConfigRecord& config, const StatementLog& log, const AreaMatches& matches,
                          const std::string& name, Secrets secrets, std::FILE* out);
