/*
 * Logs a failure's line before noting it, and appends a later step's events after this step's own,
 * so their order is kept.
 */
#include "src/lrenew/update_events.h"

#include "helpers/log.h"

void StepResult::fail(const Failure& failure) {
    if (!failure.logged.empty()) writeLog('A', "%s", failure.logged.c_str());
    note(StepFailed{failure.reason, failure.weight});
}

void StepResult::add(StepResult later) {
    // A later step that installed nothing leaves this step's list current.
    if (later.installed) installed = std::move(later.installed);
    for (UpdateEvent& event : later.events) events.push_back(std::move(event));
}

bool StepResult::failed() const {
    for (const UpdateEvent& event : events)
        if (std::holds_alternative<StepFailed>(event)) return true;
    return false;
}
