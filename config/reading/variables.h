#pragma once
// The configuration variables of one load: a table of `set` values with the environment behind
// it, and the substitution of [name] references.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The most bytes a configuration line may have, as read and after its variables are replaced:
/// doubling `set`s, or a file without line ends, must not take all memory.
inline constexpr std::size_t kMostLineBytes = std::size_t{1} << 20;

/// The variable table of one configuration reader.
class Variables {
public:
    /// Defines variable `name` (an empty value only removes it).
    void define(const std::string& name, const std::string& value);

    /// The value of variable `name` (table without regard to case, then the environment exactly).
    std::optional<std::string> value(const std::string& name) const;

    /// `line` with every [name] reference replaced; a result longer than kMostLineBytes is cut to
    /// one byte more than that, which tells the caller it was too long.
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
