#include "config/handlers/carbon_actions.h"

namespace {

// Part of the output format, "codition" included: keep it as it is.
constexpr char kNoCondition[] = "No carbon codition specified before %s";

int refuse(const StatementContext& statement, const char* format) {
    reportLineError(statement.reading, format, statement.keyword.c_str());
    return 1;
}

// The last rule when it has a condition to test; else nullptr after the message.
CarbonRule* lastRuleWithCondition(StatementContext& statement) {
    std::vector<CarbonRule>& carbons = statement.config.carbons;
    if (!carbons.empty() && (carbons.back().conditionText || carbons.back().conditionAddress.zone != 0))
        return &carbons.back();
    refuse(statement, kNoCondition);
    return nullptr;
}

// Ends the group of the last rule, which now acts for it: the next condition starts a new group,
// and `give` is called with each earlier rule of the group, from the newest back to the first
// rule that has an area (or a command) or deletes, which belongs to the group before.
template <typename Give>
void endGroup(StatementContext& statement, Give give) {
    std::vector<CarbonRule>& carbons = statement.config.carbons;
    statement.memory.carbonRule = kRuleJoinedByAnd;
    carbons.back().rule &= static_cast<std::uint8_t>(~kRuleJoinedByAnd);
    for (std::size_t i = carbons.size() - 1; i-- > 0;) {
        CarbonRule& earlier = carbons[i];
        if (earlier.areaName || earlier.action == kCarbonDelete) break;
        give(earlier);
    }
}

}  // namespace

int readCarbonAreaAction(StatementContext& statement, CarbonAction action) {
    CarbonRule* last = lastRuleWithCondition(statement);
    if (!last) return 1;
    if (!statement.value) return refuse(statement, "There are parameters missing after %s!");
    if (last->action == kCarbonDelete) return refuse(statement, "CarbonDelete was specified before %s");
    if (last->extSpawn) return refuse(statement, "Extspawn was specified before %s");
    if (last->areaName) return refuse(statement, "CarbonArea already defined before %s");
    last->areaName = *statement.value;
    last->action = action;
    endGroup(statement, [&](CarbonRule& earlier) {
        earlier.areaName = last->areaName;
        earlier.action = action;
        if (last->reason) earlier.reason = last->reason;
    });
    return 0;
}

int handleCarbonDeleteStatement(StatementContext& statement) {
    CarbonRule* last = lastRuleWithCondition(statement);
    if (!last) return 1;
    if (statement.value) return refuse(statement, "There are extra parameters after %s!");
    if (last->extSpawn) return refuse(statement, "CarbonExtern was specified before %s");
    if (last->areaName) return refuse(statement, "CarbonArea was specified before %s");
    last->action = kCarbonDelete;
    endGroup(statement, [](CarbonRule& earlier) {
        if (earlier.rule == 0) earlier.action = kCarbonDelete;
    });
    return 0;
}

int readCarbonExternAction(StatementContext& statement, bool netMail) {
    CarbonRule* last = lastRuleWithCondition(statement);
    if (!last) return 1;
    if (!statement.value) return refuse(statement, "There are parameters missing after %s!");
    if (last->extSpawn) return refuse(statement, "CarbonExtern was already specified before %s");
    if (last->areaName) return refuse(statement, "CarbonArea defined before %s!");
    if (last->action == kCarbonDelete) return refuse(statement, "CarbonDelete defined before %s!");
    auto giveCommand = [&](CarbonRule& rule) {
        rule.areaName = *statement.value;
        rule.extSpawn = 1;
        rule.action = kCarbonCopy;
        rule.netMail = netMail ? 1 : 0;
    };
    giveCommand(*last);
    endGroup(statement, [&](CarbonRule& earlier) {
        if (earlier.rule == 0) giveCommand(earlier);
    });
    return 0;
}

int handleCarbonReasonStatement(StatementContext& statement) {
    if (!statement.value) return refuse(statement, "There are parameters missing after %s!");
    CarbonRule* last = lastRuleWithCondition(statement);
    if (!last) return 1;
    last->reason = *statement.value;
    return 0;
}
