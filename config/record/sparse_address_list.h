#pragma once
// A list of addresses that most records leave empty (the seen-by additions of an area, say): an
// empty list takes one pointer and no allocation, a record with tens of thousands of copies
// pays for the few lists that hold something.

#include <memory>
#include <vector>

#include "config/record/address.h"

/// A vector of addresses, allocated only once something is put in it; reads see a vector.
class SparseAddressList {
public:
    SparseAddressList() = default;
    SparseAddressList(const SparseAddressList& other)
        : list_(other.list_ && !other.list_->empty()
                    ? std::make_unique<std::vector<Address>>(*other.list_)
                    : nullptr) {}
    SparseAddressList& operator=(const SparseAddressList& other) {
        if (this != &other) *this = SparseAddressList(other);
        return *this;
    }
    SparseAddressList(SparseAddressList&&) noexcept = default;
    SparseAddressList& operator=(SparseAddressList&&) noexcept = default;

    /// The addresses, in the order they were added; an empty vector when there are none.
    operator const std::vector<Address>&() const { return list_ ? *list_ : none(); }

    /// The vector to add addresses to, created empty on first use.
    std::vector<Address>& edit() {
        if (!list_) list_ = std::make_unique<std::vector<Address>>();
        return *list_;
    }

private:
    static const std::vector<Address>& none() {
        static const std::vector<Address> none;
        return none;
    }

    std::unique_ptr<std::vector<Address>> list_;
};
