#pragma once
// The entries added, removed and changed between two issues of a list, the changed ones field by
// field. An address listed more than once pairs its entries in list order; an entry is changed
// when its line differs in any byte (line ends aside), as the updater counts a change.

#include <cstddef>
#include <string>
#include <string_view>

#include "nodelist/nodelist_entries.h"

/// One list of the comparison: its bytes and how to read them.
struct ComparedList {
    std::string_view text;
    unsigned zone = 0;
    ListForm form = ListForm::Nodelist;
};

/// The comparison written for people, and its counts.
struct ListChanges {
    std::size_t added = 0, removed = 0, changed = 0;
    std::string text;  ///< "+ ADDRESS ...", "- ADDRESS ...", "~ ADDRESS" and its changed fields
};

/// The changes from `before` to `after`.
ListChanges compareLists(const ComparedList& before, const ComparedList& after);
