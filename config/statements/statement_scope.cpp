/*
 * Points a statement at the record its scope names before the handler runs. Each scope takes the
 * last entry of the matching list in the configuration record, or the open link defaults for link
 * statements. A missing link or announcement stops the reading, while a missing nodelist only
 * fails the statement.
 */
#include "config/statements/statement_scope.h"

namespace {

// Part of the output format, "a AnnAreaTag" included: keep it as it is.
constexpr char kNoAnnounceMessage[] = "You must define a AnnAreaTag first before you use %s!";

// The record a link-level statement changes: the link defaults while a `linkdefaults` block is
// open, else the last link; nullptr with neither.
LinkRecord* currentLinkTarget(ConfigRecord& config) {
    // Both must hold: an open block whose defaults record holds no value falls back to the last
    // link.
    if (config.linkDefaultsOpen && config.linkDefaults) return &*config.linkDefaults;
    if (!config.links.empty()) return &config.links.back();
    return nullptr;
}

int selectLink(StatementContext& statement) {
    statement.link = currentLinkTarget(statement.config);
    if (statement.link) return 0;
    reportLineError(statement.reading, "You must define a link first before you use %s!",
                    statement.keyword.c_str());
    return kStatementStopsReading;
}

int selectAnnouncement(StatementContext& statement) {
    if (statement.config.announces.empty()) {
        reportLineError(statement.reading, kNoAnnounceMessage, statement.keyword.c_str());
        return kStatementStopsReading;
    }
    statement.announce = &statement.config.announces.back();
    return 0;
}

int selectNodelist(StatementContext& statement) {
    if (statement.config.nodelists.empty()) {
        reportLineError(statement.reading, "You must define a nodelist first before you use %s!",
                        statement.keyword.c_str());
        // Unlike the other scopes this returns 1, so the dispatcher reports the error and reading
        // goes on.
        return 1;
    }
    statement.nodelist = &statement.config.nodelists.back();
    return 0;
}

}  // namespace

int selectScopeRecord(Scope scope, StatementContext& statement) {
    switch (scope) {
        case Scope::Global: return 0;
        case Scope::Link: return selectLink(statement);
        case Scope::Announcement: return selectAnnouncement(statement);
        case Scope::LinkThenAnnouncement:
            // The link is checked first, so its message comes first; the announcement is still the
            // configuration's last one, whichever link is current.
            if (int code = selectLink(statement)) return code;
            return selectAnnouncement(statement);
        case Scope::Nodelist: return selectNodelist(statement);
    }
    return 0;
}
