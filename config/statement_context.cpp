/*
 * Reports a missing parameter, naming the statement's keyword as written.
 */
#include "config/statement_context.h"

#include "config/preprocessor.h"

void reportParameterMissing(const KeywordValue& statement) {
    reportLineError("Parameter missing after %s!", statement.keyword.c_str());
}
