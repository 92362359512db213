#pragma once
// An index of areas by name, without regard to case. It belongs to the configuration whose areas
// it holds and keeps their positions (list and index), not their addresses, so that it stays
// right when a list grows and moves, and it goes when the configuration goes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "helpers/avl_tree.h"

struct ConfigRecord;

/// Which list of the configuration an indexed area is in.
enum class AreaList : std::uint8_t { Echo, Local, File };

/// An area's place in the configuration: its list and its index in that list.
struct AreaPosition {
    AreaList list = AreaList::Echo;
    std::size_t index = 0;

    bool operator==(const AreaPosition&) const = default;
};

/// A balanced tree of area positions ordered by the areas' names, with the position that the last
/// successful lookup returned.
class AreaNameIndex {
public:
    AreaNameIndex() = default;
    AreaNameIndex(AreaNameIndex&& other) noexcept { *this = std::move(other); }
    /// Takes over the index of `other`, which is left empty.
    AreaNameIndex& operator=(AreaNameIndex&& other) noexcept;

    /// Empties the index and forgets the last lookup.
    void clear();

    /// Adds the area at `position` of `config`; false, the index unchanged, when an area of the
    /// same name is in it already.
    bool insert(const ConfigRecord& config, AreaPosition position);

    /// The position in `config` of the area named `name`, or none. A name equal to that of the
    /// area found last is answered from memory, without a search.
    std::optional<AreaPosition> find(const ConfigRecord& config, std::string_view name) const;

private:
    AvlTree<AreaPosition> tree_;
    std::optional<AreaPosition> greatest_;           // the position of the greatest name in the tree
    mutable std::optional<AreaPosition> lastFound_;  // what the last successful lookup returned
};

/// The name of the area at `position` of `config`; empty when it has none or there is no such area.
std::string_view areaNameAt(const ConfigRecord& config, AreaPosition position);
