#include "src/meshconfig/effective_statements.h"

#include <map>
#include <utility>

namespace {

// A target record and the row of a statement that sets a field of it.
using FieldKey = std::pair<std::pair<int, std::size_t>, const KeywordEntry*>;

FieldKey fieldKey(const LoggedStatement& statement) {
    return {{static_cast<int>(statement.target.kind), statement.target.index}, statement.entry};
}

// The statement sets its field(s) whole, whatever they held.
bool setsWhole(const LoggedStatement& statement) {
    return statement.entry->handler.view && statement.entry->handler.replaces;
}

}  // namespace

std::vector<StatementFate> statementFates(const StatementLog& log,
                                          const std::vector<std::size_t>& keptIncludes,
                                          bool onlyChanges) {
    const std::vector<LoggedStatement>& statements = log.statements;
    std::vector<StatementFate> fates(statements.size(), StatementFate::Written);
    for (std::size_t include : keptIncludes)
        for (std::size_t i = log.includes[include].first; i < log.includes[include].end; ++i)
            fates[i] = StatementFate::Included;

    // The last statement of a run that may still be made void, and the field's value before the
    // run's first statement.
    struct Run {
        std::size_t last;
        const SettingValue* valueBefore;
    };
    std::map<FieldKey, Run> runs;
    std::vector<const SettingValue*> valueBeforeRun(statements.size(), nullptr);
    auto forgetRuns = [&](auto applies) {
        for (auto it = runs.begin(); it != runs.end();)
            it = applies(it->first) ? runs.erase(it) : std::next(it);
    };
    for (std::size_t i = 0; i < statements.size(); ++i) {
        const LoggedStatement& statement = statements[i];
        const StatementTarget& target = statement.target;
        if (!setsWhole(statement)) {
            // What reads the fields of a record: link and area statements read the links' fields
            // (rights, defaults); a reader that keeps part of its field (a list it adds to, the
            // dupe base type that looks at the dupe age) reads its own record's.
            if (!statement.entry->handler.view) {
                forgetRuns([](const FieldKey& key) {
                    auto kind = static_cast<StatementTarget::Kind>(key.first.first);
                    return kind == StatementTarget::Kind::Link || kind == StatementTarget::Kind::LinkDefaults;
                });
            } else {
                auto same = std::pair(static_cast<int>(target.kind), target.index);
                forgetRuns([same](const FieldKey& key) { return key.first == same; });
            }
            continue;
        }
        FieldKey key = fieldKey(statement);
        if (fates[i] == StatementFate::Included) {
            // Read again from its file: it ends any run and starts none.
            runs.erase(key);
            continue;
        }
        auto run = runs.find(key);
        if (run != runs.end()) {
            fates[run->second.last] = StatementFate::Overridden;
            run->second.last = i;
        } else {
            run = runs.emplace(key, Run{i, &*statement.before}).first;
        }
        valueBeforeRun[i] = run->second.valueBefore;
    }
    if (onlyChanges) {
        for (std::size_t i = 0; i < statements.size(); ++i)
            if (fates[i] == StatementFate::Written && valueBeforeRun[i] &&
                *valueBeforeRun[i] == *statements[i].after)
                fates[i] = StatementFate::Unchanged;
    }
    return fates;
}
