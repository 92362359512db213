#pragma once
// The configuration variables of one load: a table of `set` values with the environment behind
// it, and the substitution of [name] references.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The variable table of one configuration reader.
class Variables {
public:
    /// Defines variable `name` (an empty value only removes it).
    void define(const std::string& name, const std::string& value);

    /// The value of variable `name` (table without regard to case, then the environment exactly).
    std::optional<std::string> value(const std::string& name) const;

    /// `line` with every [name] reference replaced.
    std::string substitute(std::string line) const;

    /// Forgets every variable of the table.
    void clear() { table_.clear(); }

    /// One variable of the table.
    struct Variable {
        std::string name;
        std::string value;
    };

    /// The variables of the table (not the environment), in the order they were last defined.
    const std::vector<Variable>& defined() const { return table_; }

private:
    std::vector<Variable>::const_iterator find(std::string_view name) const;

    std::vector<Variable> table_;
};
