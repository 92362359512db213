// Addresses are read and written as zone:net/node.point, a point 0 being the node itself.
#include "nodelist/node_address.h"

#include <gtest/gtest.h>

namespace {

TEST(NodeAddress, ReadsAndWritesTheFourParts) {
    struct Case {
        const char* text;
        std::optional<NodeAddress> address;
        const char* written;
    } cases[] = {
        {"2:5020/1", NodeAddress{2, 5020, 1, 0}, "2:5020/1"},
        {"2:5020/1.3", NodeAddress{2, 5020, 1, 3}, "2:5020/1.3"},
        {"2:5020/1.0", NodeAddress{2, 5020, 1, 0}, "2:5020/1"},
        {"1337:1/100@tqwnet", NodeAddress{1337, 1, 100, 0}, "1337:1/100"},
        {"2:5020", std::nullopt, ""},
        {"2:5020/", std::nullopt, ""},
        {"2:5020/1.", std::nullopt, ""},
        {"2:5020/1x", std::nullopt, ""},
        {"2:65536/1", std::nullopt, ""},
    };
    // A point of 0 is written without ".0" and a trailing "@" domain is accepted and dropped,
    // while a missing or empty node, an empty point, trailing junk and a net of 65536 are
    // rejected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseNodeAddress(c.text), c.address);
        // Only addresses that parse are written back, so the empty written text of the rejected
        // cases is never used.
        if (c.address) {
            EXPECT_EQ(formatNodeAddress(*c.address), c.written);
        }
    }
}

}  // namespace
