/*
 * Reads the carbon-copy conditions. Each condition statement appends a CarbonRule whose join bits
 * come from statement.memory.carbonRule. `carbonrule` sets that value beforehand and also adjusts
 * the join bit of the last stored rule. The action statements later end the group and reset the
 * value to kRuleJoinedByAnd.
 */
#include "config/handlers/carbon_conditions.h"

#include "config/values/address_values.h"
#include "config/values/text_values.h"
#include "helpers/text.h"

int readCarbonCondition(StatementContext& statement, CarbonCondition type) {
    if (!statement.value) {
        reportLineError(statement.reading, "There are parameters missing after %s!",
                        statement.keyword.c_str());
        return 1;
    }
    CarbonRule rule;
    rule.conditionType = type;
    // The new condition starts with the bits the last carbonrule chose, or with kRuleJoinedByAnd
    // after an action has ended a group.
    rule.rule = statement.memory.carbonRule;
    if (type == kCarbonAddr) readAddressText(*statement.value, rule.conditionAddress);
    else rule.conditionText = withoutSurroundingQuotes(*statement.value);
    statement.config.carbons.push_back(std::move(rule));
    return 0;
}

int handleCarbonRuleStatement(StatementContext& statement) {
    std::vector<CarbonRule>& carbons = statement.config.carbons;
    std::uint8_t& next = statement.memory.carbonRule;
    // A missing value becomes an empty word, which matches none of the three words and so gets the
    // OR|AND|NOT message.
    const std::string word = statement.value.value_or("");
    if (caseCompare(word, "and") == 0 || caseCompare(word, "not") == 0) {
        next = caseCompare(word, "not") == 0 ? kRuleJoinedByAnd | kRuleNegated : kRuleJoinedByAnd;
        // The last condition joins the next one unless its group has ended with an action.
        if (!carbons.empty() && !carbons.back().areaName && carbons.back().action != kCarbonDelete)
            carbons.back().rule |= kRuleJoinedByAnd;
    } else if (caseCompare(word, "or") == 0) {
        // OR clears the bits for the next condition and removes the and bit from the last one, so
        // neither joins the other.
        next = 0;
        if (!carbons.empty()) carbons.back().rule &= static_cast<std::uint8_t>(~kRuleJoinedByAnd);
    } else {
        reportLineError(statement.reading, "There is OR|AND|NOT missing after %s!",
                        statement.keyword.c_str());
        return 1;
    }
    return 0;
}
