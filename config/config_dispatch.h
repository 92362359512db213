#pragma once

#include <string>

#include "config/config_record.h"

/// Substitutes variables in one statement line, recognises its keyword and runs its handler on
/// `config`; 0 when stored (or no keyword), 1 for an unknown keyword, else the handler's code.
/// Failures are reported on standard output and set errorSeen.
int dispatchConfigLine(const std::string& line, ConfigRecord& config);
