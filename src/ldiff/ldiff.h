#pragma once
// The nodediff maker: writes the nodediff between two nodelists.

#include "src/ldiff/ldiff_arguments.h"
#include "src/ldiff/line_hash.h"

/// Runs ldiff with its command line (OLDLIST NEWLIST [DIFF]) and returns its exit code: 0 when
/// the nodediff was written, else 8.
int ldiffMain(int argc, char** argv);

/// Makes the nodediff that `args` ask for, comparing lines by `hash`; the exit code.
int makeNodediff(const LdiffArguments& args, LineHash hash = lineHash);
