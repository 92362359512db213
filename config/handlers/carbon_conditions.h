#pragma once
// The carbon-copy conditions and how they are joined: `carbonto`, `carbonfrom`, `carbonkludge`,
// `carbonsubj`, `carbongroups`, `carbonfromarea`, `carbontext`, `carbonaddr` and `carbonrule`.

#include "config/statements/statement_context.h"

/// Appends a carbon rule of `type` joined as the current rule value says: `carbonaddr` tests
/// the address of its value, the others the value's text (one surrounding pair of double quotes
/// removed). 1 when the value is absent.
int readCarbonCondition(StatementContext& statement, CarbonCondition type);

/// The handler of the condition statement of `Type`.
template <CarbonCondition Type>
int handleCarbonConditionStatement(StatementContext& statement) {
    return readCarbonCondition(statement, Type);
}

/// `carbonrule AND|OR|NOT`: how the next condition is joined to the last one.
int handleCarbonRuleStatement(StatementContext& statement);
