#pragma once
// The user list of message editors: one line a sysop and address, every line of one length, the
// name left-justified as "Last, First" in the first 40 columns, the address right-justified after
// them, sorted in byte order (editors search the file by bisection).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "nodelist/node_address.h"

/// Columns of the name and of the address; a line is both and its line feed.
inline constexpr std::size_t kUserNameWidth = 40;
inline constexpr std::size_t kUserAddressWidth = 24;

/// The name as the list orders it: "Christian_Sacks" gives "Sacks, Christian" (the last word is
/// the last name), one word stays as it is; empty when the field holds no name.
std::string userlistName(std::string_view sysopField);

/// The lines of the user list as they are collected.
class UserlistExport {
public:
    /// Adds the line of an entry's sysop field and address (nothing for an empty name).
    void add(std::string_view sysopField, const NodeAddress& address);
    /// The file: the lines sorted in byte order, each once.
    std::string text();
    /// The number of lines added (before repeated ones are dropped).
    std::size_t added() const { return lines_.size(); }

private:
    std::vector<std::string> lines_;
};
