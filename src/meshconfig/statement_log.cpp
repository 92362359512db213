/*
 * Records a load as the observer's callbacks arrive. statementStarts appends a LoggedStatement,
 * and statementEnded fills in the after value of the last one appended, so each end must follow
 * its own start with no other start between. fileIncluded pushes onto open_ and includedFileEnded
 * pops it, so includes must end in the reverse order they began. Both kinds of record refer to
 * file names by their index in files.
 */
#include "src/meshconfig/statement_log.h"

namespace {

// Returns the first of announcement, nodelist and link that the statement points at, with its
// index taken by pointer difference from the start of the record's list, so the pointer must lie
// inside that list. When none is set, the target is Global.
StatementTarget targetOf(const StatementContext& statement) {
    const ConfigRecord& config = statement.config;
    if (statement.announce)
        return {StatementTarget::Kind::Announcement,
                static_cast<std::size_t>(statement.announce - config.announces.data())};
    if (statement.nodelist)
        return {StatementTarget::Kind::Nodelist,
                static_cast<std::size_t>(statement.nodelist - config.nodelists.data())};
    if (statement.link) {
        // The link defaults are not in links, so they are matched by address before any difference
        // is taken.
        if (config.linkDefaults && statement.link == &*config.linkDefaults)
            return {StatementTarget::Kind::LinkDefaults, 0};
        return {StatementTarget::Kind::Link, static_cast<std::size_t>(statement.link - config.links.data())};
    }
    return {};
}

SettingValue viewOf(const StatementContext& statement, const KeywordEntry& entry) {
    return entry.handler.view(
        SettingRecords{&statement.config, statement.link, statement.announce, statement.nodelist});
}

}  // namespace

std::size_t StatementLog::fileIndex(const std::string& name) {
    // Statements come in runs from one file: the last name first.
    if (!files.empty() && files.back() == name) return files.size() - 1;
    // Otherwise a linear search is made, and an unseen name is appended: with files {a, b}, the
    // name c gets index 2.
    for (std::size_t i = 0; i < files.size(); ++i)
        if (files[i] == name) return i;
    files.push_back(name);
    return files.size() - 1;
}

void StatementLog::statementStarts(const StatementContext& statement, const KeywordEntry& entry) {
    LoggedStatement& logged = statements.emplace_back();
    logged.entry = &entry;
    logged.value = statement.value;
    logged.file = fileIndex(statement.reading.fileName);
    logged.line = statement.reading.lineCount;
    logged.target = targetOf(statement);
    // Before and after values are kept only for handlers that have a view, which are the bound
    // settings.
    if (entry.handler.view) logged.before = viewOf(statement, entry);
}

void StatementLog::statementEnded(const StatementContext& statement, const KeywordEntry& entry,
                                  int) {
    if (entry.handler.view) statements.back().after = viewOf(statement, entry);
}

void StatementLog::fileIncluded(const IncludedFileState& state) {
    IncludedFile& file = includes.emplace_back();
    file.name = state.name;
    if (!open_.empty()) file.parent = open_.back();
    file.includerFile = fileIndex(state.includerName);
    file.includeLine = state.includeLine;
    file.first = statements.size();
    // The budget counts only the variables that were kept. With 10 bytes left, an include holding
    // 20 is not kept and uses none of the budget, and a later one holding 5 still is kept.
    file.variablesKept = keptVariableBytes_ + state.variables.heldBytes() <= kVariableBudgetBytes;
    if (file.variablesKept) {
        keptVariableBytes_ += state.variables.heldBytes();
        for (const Variables::Variable& variable : state.variables.defined())
            file.variables.emplace_back(variable.name, variable.value);
    }
    file.commentChar = state.commentChar;
    file.openConditions = state.openConditions;
    open_.push_back(includes.size() - 1);
}

void StatementLog::includedFileEnded(const IncludedFileState& state) {
    // The innermost open include is the one that is ending.
    IncludedFile& file = includes[open_.back()];
    open_.pop_back();
    file.end = statements.size();
    file.commentCharAtEnd = state.commentChar;
    file.openConditionsAtEnd = state.openConditions;
}
