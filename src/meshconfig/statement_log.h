#pragma once
// What `meshconfig show` keeps of a load: every statement as its handler saw it, in the order it
// was read, with its file and line, the record it worked on, and for a bound setting its value
// before and after; and where each included file's statements begin and end.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/dispatch/statement_observer.h"

/// The record a statement worked on.
struct StatementTarget {
    enum class Kind : std::uint8_t { Global, Link, LinkDefaults, Nodelist, Announcement };
    Kind kind = Kind::Global;
    std::size_t index = 0;  ///< in its list (Link, Nodelist, Announcement)

    bool operator==(const StatementTarget&) const = default;
    /// A link's record or the link defaults: what area and link statements read.
    bool isLink() const { return kind == Kind::Link || kind == Kind::LinkDefaults; }
};

/// One statement of the load.
struct LoggedStatement {
    const KeywordEntry* entry = nullptr;
    std::optional<std::string> value;  ///< as its handler saw it (variables substituted)
    std::size_t file = 0;              ///< index into StatementLog::files
    int line = 0;
    StatementTarget target;
    /// A bound setting's value before and after the statement.
    std::optional<SettingValue> before, after;
};

/// An included file: its statements are those from `first` up to (not including) `end`.
struct IncludedFile {
    std::string name;  ///< as the `include` named it
    std::optional<std::size_t> parent;  ///< the included file whose `include` line named it
    std::size_t includerFile = 0;
    int includeLine = 0;
    std::size_t first = 0, end = 0;
    std::vector<std::pair<std::string, std::string>> variables;  ///< defined where it began
    bool variablesKept = true;  ///< false: they were not kept (see StatementLog)
    char commentChar = '#';                  ///< where it began
    char commentCharAtEnd = '#';
    std::size_t openConditions = 0;          ///< where it began
    std::size_t openConditionsAtEnd = 0;
};

/// Keeps the statements and included files of one load.
class StatementLog : public StatementObserver {
public:
    /// The file names statements came from, each once.
    std::vector<std::string> files;
    std::vector<LoggedStatement> statements;
    /// Included files in the order their `include` lines were read (nested ones after theirs).
    std::vector<IncludedFile> includes;

    void statementStarts(const StatementContext& statement, const KeywordEntry& entry) override;
    void statementEnded(const StatementContext& statement, const KeywordEntry& entry,
                        int code) override;
    void fileIncluded(const IncludedFileState& state) override;
    void includedFileEnded(const IncludedFileState& state) override;

private:
    std::size_t fileIndex(const std::string& name);
    /// The bytes of the variables kept for the included files. Each include may see all the
    /// variables a load may hold (kVariableBudgetBytes): past that budget in all, an include's
    /// variables are not kept, so that many includes cannot copy it again and again.
    std::size_t keptVariableBytes_ = 0;
    /// The includes whose ends have not been seen, innermost last.
    std::vector<std::size_t> open_;
};
