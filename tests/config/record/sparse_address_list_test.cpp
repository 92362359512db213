// The address list that takes no room until used: copies are deep and independent, and an
// unused list reads as an empty vector.

#include "config/record/sparse_address_list.h"

#include <gtest/gtest.h>

namespace {

std::vector<int> nodes(const std::vector<Address>& list) {
    std::vector<int> out;
    for (const Address& a : list) out.push_back(a.node);
    return out;
}

TEST(SparseAddressList, CopiesAreDeepAndUnusedListsReadEmpty) {
    SparseAddressList unused;
    EXPECT_TRUE(static_cast<const std::vector<Address>&>(unused).empty());

    SparseAddressList list;
    list.edit().push_back(Address{2, 5020, 1, 0, std::nullopt});
    SparseAddressList copy = list;
    copy.edit().push_back(Address{2, 5020, 2, 0, std::nullopt});
    EXPECT_EQ(nodes(list), std::vector<int>({1}));
    EXPECT_EQ(nodes(copy), std::vector<int>({1, 2}));

    copy = unused;  // assigning an unused list empties the copy
    EXPECT_EQ(nodes(copy), std::vector<int>());
    unused = list;
    list.edit().clear();
    EXPECT_EQ(nodes(unused), std::vector<int>({1}));
    SparseAddressList moved = std::move(unused);
    EXPECT_EQ(nodes(moved), std::vector<int>({1}));
}

}  // namespace
