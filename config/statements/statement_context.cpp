#include "config/statements/statement_context.h"

#include "config/reading/line_errors.h"

void reportParameterMissing(const KeywordValue& statement) {
    reportLineError("Parameter missing after %s!", statement.keyword.c_str());
}
