/*
 * Handles the link statements whose rules go beyond reading one value into one field. `link`
 * appends a new LinkRecord to the configuration; it starts as a copy of the open defaults when
 * there are any, else from newLinkRecord. `linkdefaults` opens, closes or drops that default
 * record. The other handlers change the record that statement.link points at. Each handler returns
 * 0 when it succeeds, and 1 or 2 when it fails. `link` returns kStatementStopsReading, which ends
 * the reading.
 */
#include "config/handlers/link_statements.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "config/record/lookups.h"
#include "config/statements/statement_scope.h"
#include "config/values/address_values.h"
#include "helpers/text.h"

namespace {

// Reports the missing parameter and hands back `code`, so a handler can report and return in one
// statement.
int parameterMissing(const StatementContext& statement, int code) {
    reportParameterMissing(statement);
    return code;
}

// The six passwords that `password` sets besides `pwd`.
constexpr std::optional<std::string> LinkRecord::*kSpecificPasswords[] = {
    &LinkRecord::pktPwd,     &LinkRecord::ticPwd, &LinkRecord::areafixPwd,
    &LinkRecord::filefixPwd, &LinkRecord::bbsPwd, &LinkRecord::sessionPwd,
};

}  // namespace

// ourAka becomes index 0 only when the configuration has at least one own address; otherwise it
// keeps LinkRecord's own start value.
LinkRecord newLinkRecord(const ConfigRecord& config) {
    LinkRecord link;
    link.areafix = link.filefix = 1;
    link.export_ = link.import = 1;
    link.maxUnpackedNetmail = 100;
    if (!config.addresses.empty()) link.ourAka = 0;
    return link;
}

int handleLinkStatement(StatementContext& statement) {
    bool refused = false;
    // Both checks run before returning, so a nameless `link` after an area statement reports both
    // errors.
    if (!statement.value) {
        reportLineError(statement.reading, "There is a name missing after %s!",
                        statement.keyword.c_str());
        refused = true;
    }
    if (statement.memory.areaStatementSeen) {
        // Part of the output format, "of" for "or" included: keep it as it is.
        reportLineError(statement.reading,
                        "Can't define links after EchoArea of FileArea statements!");
        refused = true;
    }
    if (refused) return kStatementStopsReading;

    ConfigRecord& config = statement.config;
    // A `link` line ends any `linkdefaults begin` block that has no `end`.
    config.linkDefaultsOpen = 0;
    // With defaults present, the new link is built from *config.linkDefaults, so later statements
    // on the link leave the defaults as they are.
    LinkRecord& link = config.links.emplace_back(config.linkDefaults ? *config.linkDefaults
                                                                     : newLinkRecord(config));
    // Name and handle both start as the given name; a later `handle` statement replaces only the
    // handle.
    link.name = link.handle = *statement.value;
    // Resets linkFieldsSet to an empty record for the new link.
    statement.memory.linkFieldsSet = LinkRecord{};
    return 0;
}

int handleLinkDefaultsStatement(StatementContext& statement) {
    ConfigRecord& config = statement.config;
    // A missing value counts as "begin", and strLower makes the words case-insensitive, so "END"
    // closes the block.
    std::string word = statement.value.value_or("begin");
    strLower(word);
    if (word == "begin") {
        config.linkDefaultsOpen = 1;
        // Existing defaults are kept, so a second begin block adds to the first; only "destroy"
        // discards them.
        if (!config.linkDefaults) config.linkDefaults = newLinkRecord(config);
    } else if (word == "end") {
        config.linkDefaultsOpen = 0;
    } else if (word == "destroy") {
        config.linkDefaultsOpen = 0;
        config.linkDefaults.reset();
    } else {
        // Any other word returns 2 with no message here and leaves the open flag and the defaults
        // unchanged.
        return 2;
    }
    statement.memory.linkFieldsSet = LinkRecord{};
    return 0;
}

int handlePasswordStatement(StatementContext& statement) {
    LinkRecord& link = *statement.link;
    // A missing value gives an empty text, so pwd is set rather than left absent.
    link.pwd = statement.value.value_or("");
    // Each password is a text of its own, so cutting the packet password later leaves the others.
    for (auto field : kSpecificPasswords) link.*field = link.pwd;
    return 0;
}

int handleHandleStatement(StatementContext& statement) {
    // Without a value, the handler returns 1 after the report and leaves the handle as it was.
    if (!statement.value) return parameterMissing(statement, 1);
    statement.link->handle = *statement.value;
    return 0;
}

int handleLinkGrpStatement(StatementContext& statement) {
    if (!statement.value) return parameterMissing(statement, 1);
    statement.link->linkGrp = *statement.value;
    return 0;
}

int handleAkaStatement(StatementContext& statement) {
    // A missing value passes an empty text to readAddressText.
    readAddressText(statement.value.value_or(""), statement.link->aka);
    return 0;
}

int handlePackAkaStatement(StatementContext& statement) {
    // The domain is cleared first, so after this statement packAka holds only what this text
    // gives.
    statement.link->packAka.domain.reset();
    readAddressText(statement.value.value_or(""), statement.link->packAka);
    return 0;
}

int handleOurAkaStatement(StatementContext& statement) {
    if (!statement.value) return parameterMissing(statement, 2);
    LinkRecord& link = *statement.link;
    // ownAddressByText gives the index or none; none leaves ourAka empty, and the handler returns
    // 2 after the message.
    link.ourAka = ownAddressByText(statement.config, *statement.value);
    if (link.ourAka) return 0;
    reportLineError(statement.reading, "Address %s is not our aka!", statement.value->c_str());
    return 2;
}

int handleAutoPauseStatement(StatementContext& statement) {
    const StatementValue& value = statement.value;
    if (!value) return parameterMissing(statement, 1);
    for (char c : *value)
        if (!isDigit(c)) return parameterMissing(statement, 1);
    // Digits only; a number too large for 32 bits is refused the same way.
    errno = 0;
    long long days = std::strtoll(value->c_str(), nullptr, 10);
    // For example, "4000000000" passes the digit check and parses, but it exceeds INT32_MAX and is
    // refused. A 25-digit value overflows long long and is caught through ERANGE.
    if (errno == ERANGE || days > INT32_MAX) return parameterMissing(statement, 1);
    statement.link->autoPause = static_cast<std::int32_t>(days);
    return 0;
}
