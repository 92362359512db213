#pragma once
// The configuration variables of one load: a table of `set` values with the environment behind
// it, and the substitution of [name] references.

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// The most bytes a configuration line may have, as read and after its variables are replaced:
/// doubling `set`s, or a file without line ends, must not take all memory.
inline constexpr std::size_t kMostLineBytes = std::size_t{1} << 20;

/// The budget of one load's variables, twice over: the bytes of names and values the table holds
/// at once, and the bytes that references put into the lines of the load. Each value may reach
/// kMostLineBytes, so without it a file of chained `set`s holds and copies the square of its
/// size (40,000 lines of 1 MB: 800 MB held, 800 MB copied).
inline constexpr std::size_t kVariableBudgetBytes = std::size_t{16} << 20;

/// The variable table of one configuration reader.
class Variables {
public:
    /// Defines variable `name` (an empty value only removes it).
    void define(const std::string& name, const std::string& value);

    /// The value of variable `name` (table without regard to case, then the environment exactly).
    std::optional<std::string> value(const std::string& name) const;

    /// `line` with every [name] reference replaced; a result longer than kMostLineBytes is cut to
    /// one byte more than that, which tells the caller it was too long. `inserted`, when given,
    /// gets the number of bytes the references put in.
    std::string substitute(std::string line, std::size_t* inserted = nullptr) const;

    /// Forgets every variable of the table.
    void clear();

    /// The bytes of the names and values the table holds.
    std::size_t heldBytes() const { return heldBytes_; }

    /// One variable of the table.
    struct Variable {
        std::string name;
        std::string value;
    };

    /// The variables of the table (not the environment), in the order they were last defined.
    const std::list<Variable>& defined() const { return order_; }

private:
    std::list<Variable> order_;  ///< in the order of their last definition
    /// Each variable by its name with A to Z as a to z: finding a name costs the same however
    /// many there are.
    std::unordered_map<std::string, std::list<Variable>::iterator> byName_;
    std::size_t heldBytes_ = 0;
};
