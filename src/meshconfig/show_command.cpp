/*
 * Writes the `show` text: the effective configuration, from the log of statements made while
 * loading, as statements the loader can read again. keptIncludes first chooses which included
 * files must stay include statements. defaults then writes the global settings that no statement
 * set. statements walks the log, writing each statement the fates keep and splicing in the kept
 * includes where they were met. ShownConfiguration builds its text in one buffer that each of
 * these two writers clears, and collects the problems that stop the output loading into the same
 * record. writeShownConfiguration prints a header that says whether the output loads back, the
 * escape definitions and both parts. It sends the problems to standard error and returns 1 when
 * there were any.
 */
#include "src/meshconfig/show_command.h"

#include <algorithm>
#include <map>
#include <vector>

#include "config/reading/config_files.h"
#include "helpers/text.h"
#include "src/meshconfig/effective_statements.h"
#include "src/meshconfig/setting_views.h"
#include "src/meshconfig/statement_line.h"

namespace {

// Kinds whose statements look at the file system: their defaults are not written.
bool touchesFiles(ValueKind kind) {
    switch (kind) {
        case ValueKind::Path:
        case ValueKind::PassthroughPath:
        case ValueKind::MsgBasePath:
        case ValueKind::BoxPath:
        case ValueKind::PathList:
        case ValueKind::File: return true;
        default: return false;
    }
}

// The files that links name as their auto-create files: the loader wants each of them read.
std::vector<std::string> autoCreateFiles(const ConfigRecord& config) {
    // Both files of every link, in link order. Duplicates are kept here and merged in
    // keptIncludes.
    std::vector<std::string> names;
    for (const LinkRecord& link : config.links)
        for (const auto& name : {link.autoAreaCreateFile, link.autoFileCreateFile})
            if (name) names.push_back(*name);
    return names;
}

/// Writes one shown configuration; the problems it meets are collected.
class ShownConfiguration {
public:
    // Holds references to the log and the config, so both must outlive the object.
    ShownConfiguration(const StatementLog& log, const ConfigRecord& config, ShowOptions options)
        : log_(log), config_(config), options_(options) {}

    std::string defaults();
    std::string statements(const std::vector<std::size_t>& keptIncludes);
    // defaults and statements share escapes_ through statementLine, so this is read after both, as
    // writeShownConfiguration does.
    std::string escapeDefinitions() const { return escapes_.definitions(); }

    std::vector<std::string> problems;
    bool secretsHidden = false;  ///< a password was written as ********

private:
    void addLine(std::string line, const std::string& origin);
    void addStatement(const LoggedStatement& statement);
    void addInclude(const IncludedFile& file);
    std::string originOf(std::size_t file, int line) const {
        return log_.files[file] + ":" + std::to_string(line);
    }

    const StatementLog& log_;
    const ConfigRecord& config_;
    ShowOptions options_;
    LineEscapes escapes_;
    std::string text_;
    // Starts empty. Each include replaces it with the variables that file saw, so a later include
    // sets or clears only the differences.
    std::map<std::string, std::string> variables_;  ///< the variables set so far
};

void ShownConfiguration::addLine(std::string line, const std::string& origin) {
    text_ += line;
    // defaults passes "default" as the origin and statements pass file:line. With --origin the
    // origin is appended as a trailing comment.
    if (options_.origin && !origin.empty()) text_ += "  # " + origin;
    text_ += '\n';
}

void ShownConfiguration::addStatement(const LoggedStatement& statement) {
    const std::string origin = originOf(statement.file, statement.line);
    // A value holding a line break cannot be one statement line. It is still written, and the
    // problem makes the exit status 1.
    if (statement.value && !fitsOneLine(*statement.value))
        problems.push_back(origin + ": the value of " + statement.entry->name +
                           " holds a line break (from an environment variable) and cannot be written");
    const Secrets secrets = options_.showSecrets ? Secrets::Shown : Secrets::Hidden;
    // Set only when a secret statement had a value that was masked. It switches the header.
    if (statement.entry->secret && statement.value && secrets == Secrets::Hidden) secretsHidden = true;
    addLine(statementLine(statement.entry->name, shownStatementValue(*statement.entry, statement.value, secrets),
                          escapes_),
            origin);
}

void ShownConfiguration::addInclude(const IncludedFile& file) {
    const std::string origin = originOf(file.includerFile, file.includeLine);
    if (options_.origin) text_ += "# " + origin + ": an auto-create file, included as it stands\n";
    // kVariableBudgetBytes >> 20 converts the budget from bytes to MiB.
    if (!file.variablesKept)
        problems.push_back(origin + ": the variables " + file.name + " saw were not kept (all the includes "
                           "together saw more than " + std::to_string(kVariableBudgetBytes >> 20) + " MiB of them)");
    // Its lines are read again: with the variables, comment character and conditions that they
    // met the first time.
    // Not the variables every reader defines as it opens its file, while they hold those values.
    std::map<std::string, std::string> wanted;
    // Leaves out the variables every reader defines as it opens its file, but only while they hold
    // those values: "[" and "`" equal to their own names, and OS equal to UNIX.
    for (const auto& [name, value] : file.variables)
        if (!((name == "[" || name == "`") && value == name) && !(name == "OS" && value == "UNIX"))
            wanted[name] = value;
    for (const auto& [name, value] : variables_)
        if (!wanted.count(name)) text_ += "set " + name + "=\n";
    for (const auto& [name, value] : wanted) {
        // A variable already set to the same value is not set again.
        if (variables_.count(name) && variables_[name] == value) continue;
        std::string line = "set " + name + "=";
        // A value that starts with white space or a double quote is wrapped in quotes.
        bool quoted = isWhite(value.front()) || value.front() == '"';
        if (quoted) line += '"';
        LineEscapes::appendSubstituted(line, value);
        if (quoted) line += '"';
        // A value with a line break, or a quoted value that holds a quote, cannot be set again as
        // the file saw it. The line is still written, and the problem is recorded.
        if (!fitsOneLine(value) || (quoted && value.find('"') != std::string::npos))
            problems.push_back(origin + ": the variable " + name + " cannot be set again as " +
                               file.name + " saw it");
        text_ += line + "\n";
    }
    variables_ = wanted;
    // The include line sits between a switch to the file's comment character and a switch back to
    // '#' when the file ended with another one.
    if (file.commentChar != '#') text_ += std::string("commentchar ") + file.commentChar + "\n";
    std::string include = "include ";
    LineEscapes::appendSubstituted(include, file.name);
    text_ += include + "\n";
    if (file.commentCharAtEnd != '#') text_ += "commentchar #\n";
    if (file.openConditionsAtEnd < file.openConditions)
        problems.push_back(origin + ": " + file.name + " closes conditionals it did not open");
    // Conditionals the file opened and left open are closed after it. For example, 1 open before
    // the file and 3 at its end give two endif lines.
    for (std::size_t i = file.openConditions; i < file.openConditionsAtEnd; ++i) text_ += "endif\n";
}

std::string ShownConfiguration::defaults() {
    text_.clear();
    const std::span<const KeywordEntry> table = keywordTable();
    // Marks each table row that a logged statement set, indexed by its position in the table. This
    // relies on the log's entry pointers pointing into keywordTable.
    std::vector<bool> stated(table.size());
    for (const LoggedStatement& statement : log_.statements)
        stated[std::size_t(statement.entry - table.data())] = true;
    SettingRecords records{&config_};
    for (const KeywordEntry& entry : table) {
        // Only global settings that have a view, replace their value and do not touch files are
        // written as defaults, and only where no statement set them.
        if (entry.scope != Scope::Global || !entry.handler.view || !entry.handler.replaces ||
            touchesFiles(entry.kind) || stated[std::size_t(&entry - table.data())])
            continue;
        SettingValue value = entry.handler.view(records);
        // Absent values and values that cannot be written back are skipped.
        if (value.type == SettingValue::Type::Absent || !value.writable) continue;
        addLine(statementLine(entry.name, value.statementValue, escapes_), "default");
    }
    return text_;
}

std::string ShownConfiguration::statements(const std::vector<std::size_t>& keptIncludes) {
    text_.clear();
    // statementFates decides for each statement whether it is written. With -n only changes are
    // kept.
    std::vector<StatementFate> fates = statementFates(log_, keptIncludes, options_.onlyChanges);
    std::size_t next = 0;  // the next kept include
    // Runs one step past the last statement, so includes logged after it are still written. At
    // each position the includes come before the statement.
    for (std::size_t i = 0; i <= log_.statements.size(); ++i) {
        while (next < keptIncludes.size() && log_.includes[keptIncludes[next]].first == i)
            addInclude(log_.includes[keptIncludes[next++]]);
        if (i < log_.statements.size() && fates[i] == StatementFate::Written)
            addStatement(log_.statements[i]);
    }
    return text_;
}

// The included files that links name as auto-create files, which stay included (the loader
// wants them read): the outermost of them, as indices into log.includes in order. A link that
// names the top-level file itself is a problem.
std::vector<std::size_t> keptIncludes(const StatementLog& log, const ConfigRecord& config,
                                      const std::string& topFile, std::vector<std::string>& problems) {
    std::vector<std::size_t> kept;
    // Each auto-create name is compared with every include. sameConfigFile returns 0 for a match.
    for (const std::string& name : autoCreateFiles(config)) {
        bool included = false;
        for (std::size_t i = 0; i < log.includes.size(); ++i) {
            if (sameConfigFile(log.includes[i].name, name) != 0) continue;
            included = true;
            if (std::find(kept.begin(), kept.end(), i) == kept.end()) kept.push_back(i);
        }
        // When nothing included the name but it is the top-level file itself, no include can be
        // kept for it, so this is a problem.
        if (!included && sameConfigFile(topFile, name) == 0)
            problems.push_back(topFile + " is an auto-create file of a link itself: only a "
                               "configuration that includes it can name it so");
    }
    // Sorted so the binary_search below works and the result is in log order.
    std::sort(kept.begin(), kept.end());
    std::vector<std::size_t> outermost;
    for (std::size_t i : kept) {
        bool inside = false;
        // Walks up the parent chain. An include inside another kept include is dropped, because
        // including the outer file reads it too.
        for (auto parent = log.includes[i].parent; parent && !inside; parent = log.includes[*parent].parent)
            inside = std::binary_search(kept.begin(), kept.end(), *parent);
        if (!inside) outermost.push_back(i);
    }
    return outermost;
}

}  // namespace

int writeShownConfiguration(const StatementLog& log, const ConfigRecord& config,
                            const std::string& topFile, ShowOptions options, std::FILE* out) {
    ShownConfiguration shown(log, config, options);
    std::vector<std::size_t> kept = keptIncludes(log, config, topFile, shown.problems);
    // With -n there is no defaults part.
    std::string defaults = options.onlyChanges ? std::string() : shown.defaults();
    std::string statements = shown.statements(kept);
    // Hidden secrets decide the header first, then the absence of problems. Any other case gets
    // the header that points to standard error.
    if (shown.secretsHidden)
        std::fprintf(out, "# secrets hidden: passwords are written as %s, so this does not load back into the "
                          "same record (--show-secrets writes them)\n",
                     kHiddenSecret);
    else if (shown.problems.empty())
        std::fputs(options.showSecrets ? "# secrets shown: this loads back into the same record\n"
                                       : "# no secrets: this loads back into the same record\n",
                   out);
    else
        std::fputs("# this does not load back into the same record (standard error says why)\n", out);
    std::fputs(shown.escapeDefinitions().c_str(), out);
    // The section comments are written only when there is a defaults part.
    if (!defaults.empty()) {
        std::fputs("# settings at their defaults\n", out);
        std::fputs(defaults.c_str(), out);
        std::fputs("# the configuration's statements\n", out);
    }
    std::fwrite(statements.data(), 1, statements.size(), out);
    for (const std::string& problem : shown.problems) std::fprintf(stderr, "meshconfig: %s\n", problem.c_str());
    // 1 is the exit code the usage text gives for `show` output that does not load back.
    return shown.problems.empty() ? 0 : 1;
}
