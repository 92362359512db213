// Stand-ins until the archiver statements are built: each line is reported as unrecognized
// (`packer`, a link-level statement, first requires a link).
#include "config/archiver_statements.h"

#include "config/statement_targets.h"

int handlePackStatement(const StatementValue&, ConfigRecord&) { return kStatementNotHandled; }
int handleUnpackStatement(const StatementValue&, ConfigRecord&) { return kStatementNotHandled; }
int handlePackerStatement(const StatementValue&, ConfigRecord& config) {
    currentLinkTarget(config);
    return kStatementNotHandled;
}
