#include "config/handlers/area_statements.h"

#include "config/handlers/area_line.h"
#include "config/handlers/area_link_words.h"
#include "config/handlers/echo_area_options.h"
#include "config/record/subscription_rights.h"
#include "config/values/area_option_values.h"
#include "config/values/text_values.h"
#include "helpers/text.h"

namespace {

constexpr std::int32_t kPassthrough = 4;

const AreaLineRules<AreaRecord> kMessageAreaRules = {
    .masksAllowed = true,
    .noLink = "no links like \"%s\" in config!",
    .twice = "link %s subscribed twice!",
    .twiceGivesOne = false,
    .readOption = readEchoAreaOption,
    .computeRights = computeEchoRights,
};

int parametersMissing(const StatementContext& statement, int code) {
    reportLineError(statement.reading, "There are parameters missing after %s!",
                    statement.keyword.c_str());
    return code;
}

void makePassthrough(AreaRecord& area) { area.msgbType = kPassthrough; }

// The values every message area and the defaults have unless they say otherwise.
void setStartValues(const ConfigRecord& config, AreaRecord& area) {
    if (!area.fileOwner && !area.fileGroup && !area.filePerm)
        area.fileOwner = area.fileGroup = area.filePerm = -1;
    if (area.msgbType == 0) area.msgbType = 1;
    if (!area.useAka && !config.addresses.empty()) area.useAka = 0;
    if (area.dupeHistory == 0) area.dupeHistory = 7;
    area.dosFile = 1;
}

// Reads the words of a message area statement into `area`, whose subscription list is empty;
// returns the number of errors.
int readMessageAreaWords(StatementContext& statement, AreaRecord& area, bool fromDefaults) {
    const ConfigRecord& config = statement.config;
    AreaLine<AreaRecord> line(statement, area, kMessageAreaRules);
    if (fromDefaults) {
        // The links of the defaults are subscribed again, by address, with their link options.
        for (const Subscription& sub : config.echoAreaDefaults.downlinks)
            if (!line.subscribe(addressText(config.links[sub.link].aka), sub.given)) return 1;
    }
    setStartValues(config, area);

    std::optional<std::string> name = nextWordOr(statement, "There is an areaname missing after %s!");
    if (!name) return 1;
    area.areaName = withoutSurroundingQuotes(std::move(*name));

    std::optional<std::string_view> word = statement.words.nextView();
    if (word && caseCompare(*word, "passthrough") == 0) {
        area.msgbType = kPassthrough;
        word = statement.words.nextView();
    } else if (word && isPathWord(*word)) {
        area.fileName = std::string(*word);
        // A message base of its own: the area is no longer pass-through as the defaults made it.
        if (area.msgbType == kPassthrough) area.msgbType = 1;
        word = statement.words.nextView();
    } else if (area.msgbType != kPassthrough) {
        reportLineError(statement.reading, "There is a pathname missing %s!",
                        statement.keyword.c_str());
        return 2;
    }
    int errors = line.readWords(word);
    if (!area.description) area.description = config.echoAreaDefaults.description;
    return errors;
}

// Reads a message area statement into `area`, which starts from the echo-area defaults unless
// `fromDefaults` is false; returns the number of errors.
int readMessageArea(StatementContext& statement, AreaRecord& area, bool fromDefaults) {
    if (fromDefaults) area = statement.config.echoAreaDefaults;  // assigned in place, no copy
    else area = AreaRecord{};
    area.downlinks.clear();
    // The subscriptions gather in a list that keeps its room from line to line; the area gets
    // them at their final size (a hub keeps tens of thousands of these lists).
    std::vector<Subscription>& gathered = statement.memory.areaLine.subscriptions;
    gathered.clear();
    area.downlinks.swap(gathered);
    int errors = readMessageAreaWords(statement, area, fromDefaults);
    area.downlinks.swap(gathered);
    area.downlinks.assign(gathered.begin(), gathered.end());
    return errors;
}

// Appends an area to `areas` and reads the statement into it.
int appendMessageArea(StatementContext& statement, std::vector<AreaRecord>& areas,
                      bool fromDefaults) {
    if (!statement.value) return parametersMissing(statement, 1);
    areas.emplace_back();
    return readMessageArea(statement, areas.back(), fromDefaults);
}

int replaceMessageArea(StatementContext& statement, AreaRecord& area) {
    if (!statement.value) return parametersMissing(statement, 1);
    return readMessageArea(statement, area, true);
}

}  // namespace

int handleEchoAreaStatement(StatementContext& statement) {
    statement.memory.areaStatementSeen = true;
    return appendMessageArea(statement, statement.config.echoAreas, true);
}

int handleLocalAreaStatement(StatementContext& statement) {
    return appendMessageArea(statement, statement.config.localAreas, true);
}

int handleNetmailAreaStatement(StatementContext& statement) {
    return appendMessageArea(statement, statement.config.netmailAreas, false);
}

int handleBadAreaStatement(StatementContext& statement) {
    return replaceMessageArea(statement, statement.config.badArea);
}

int handleDupeAreaStatement(StatementContext& statement) {
    return replaceMessageArea(statement, statement.config.dupeArea);
}

int handleEchoAreaDefaultsStatement(StatementContext& statement) {
    AreaRecord& defaults = statement.config.echoAreaDefaults;
    if (!restartAreaDefaults(statement, defaults)) return 0;
    defaults.fileOwner = defaults.fileGroup = defaults.filePerm = -1;
    defaults.msgbType = 1;
    defaults.dupeHistory = 7;
    defaults.dosFile = 1;
    std::optional<std::string_view> word = statement.words.nextView();
    if (!word) return parametersMissing(statement, 2);
    AreaLine<AreaRecord> line(statement, defaults, kMessageAreaRules);
    return line.readWords(word, makePassthrough);
}
