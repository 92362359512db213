/*
 * Reports a statement's missing parameter, naming its keyword as written.
 */
#include "config/statements/statement_context.h"

void reportParameterMissing(const KeywordValue& statement) {
    reportLineError(statement.reading, "Parameter missing after %s!", statement.keyword.c_str());
}
