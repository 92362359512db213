#pragma once
// The property `meshconfig show` promises: loading its output gives the same record as loading
// the configuration it showed, compared through the record's JSON document. Shared by the tests
// and the fuzz target; the caller puts the shown text where the second load reads it.

#include <optional>
#include <string>

#include "src/meshconfig/show_command.h"

namespace testing_support {

/// What showing a configuration gave.
struct ShownConfiguration {
    std::string json;   ///< the JSON document of the configuration's record
    std::string shown;  ///< the shown text
    int status = 0;     ///< show's status: 0, or 1 when it said the text cannot give it back
};

/// Loads `path` as meshconfig does for show and shows it; none when the load fails. The document
/// holds the secrets: only a show with them loads back into it.
std::optional<ShownConfiguration> showConfiguration(const std::string& path, ShowOptions options);

/// The JSON document of the record loaded from `path`, secrets shown; none when the load fails.
std::optional<std::string> recordJsonOf(const std::string& path);

}  // namespace testing_support
