// Stand-ins until the nodelist statements are built: each line is reported as unrecognized.
#include "config/nodelist_statements.h"

int handleNodelistStatement(const StatementValue&, ConfigRecord&) { return kStatementNotHandled; }
int handleDiffUpdateStatement(const StatementValue&, ConfigRecord&) { return kStatementNotHandled; }
int handleFullUpdateStatement(const StatementValue&, ConfigRecord&) { return kStatementNotHandled; }
int handleDefaultZoneStatement(const StatementValue&, ConfigRecord&) { return kStatementNotHandled; }
int handleNodelistFormatStatement(const StatementValue&, ConfigRecord&) {
    return kStatementNotHandled;
}
