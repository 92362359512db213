/*
 * Finds the record that a link or announcement statement changes; when there is none, it reports
 * the error and calls endProcess with kConfigErrorStatus.
 */
#include "config/statement_targets.h"

#include "config/preprocessor.h"
#include "config/statement_line.h"
#include "helpers/process_end.h"

LinkRecord& currentLinkTarget(ConfigRecord& config) {
    // The defaults win while their block is open, even when links already exist.
    if (config.linkDefaultsOpen && config.linkDefaults) return *config.linkDefaults;
    if (!config.links.empty()) return config.links.back();
    reportLineError("You must define a link first before you use %s!", keywordAsWritten().c_str());
    endProcess(kConfigErrorStatus);
}

LinkRecord& linkFieldsSet() {
    static LinkRecord fields;
    return fields;
}

AnnounceDef& currentAnnounce(ConfigRecord& config) {
    if (!config.announces.empty()) return config.announces.back();
    reportLineError("You must define a AnnAreaTag first before you use %s!",
                    keywordAsWritten().c_str());
    endProcess(kConfigErrorStatus);
}
