#pragma once
// Which statements of a load `meshconfig show` writes. A statement that sets a field whole is
// void when a later one sets the same field of the same record and nothing read the field in
// between; with `onlyChanges`, the last of such a run is left out too when the field ends as it
// was before the run. Every other statement stays: it builds records (links, areas, rules) or
// its effect depends on what came before.

#include <vector>

#include "src/meshconfig/statement_log.h"

/// Why a statement is or is not written.
enum class StatementFate : unsigned char {
    Written,
    Overridden,  ///< a later statement sets the same field whole
    Unchanged,   ///< its run of statements leaves the field as it found it
    Included,    ///< written as part of an included file that stays included
};

/// The fate of each statement of `log`. `keptIncludes` (indices into log.includes, outermost
/// ones) are files that stay included: their statements are read again from them.
std::vector<StatementFate> statementFates(const StatementLog& log,
                                          const std::vector<std::size_t>& keptIncludes,
                                          bool onlyChanges);
