// The address value kinds, each accepted and refused through a real statement of that kind,
// and the reading of an address text.

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <string>

#include "config/values/address_values.h"
#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

using AddressValues = ConfigHarness;

TEST_F(AddressValues, AcceptedValuesAreStored) {
    const StoredCase cases[] = {
        {"address", "address 2:5020/1042.5@fidonet\naddress 70000:1/2 x\naddress 1/2",
         [](auto& c) { return addressList(c.addresses); }, "2:5020/1042.5 4464:1/2.0 0:0/0.0 "},
        {"seen-by list", "addtoseen 2:5020/1 5020/2.3 100/1) 1/1",
         [](auto& c) { return addressList(c.addToSeen); }, "0:5020/1.0 0:5020/2.0 0:100/1.0 "},
        {"seen-by list", "ignoreseen 5020 7", [](auto& c) { return addressList(c.ignoreSeen); },
         "0:5020/7.0 "},
    };
    expectStored(cases);
}

TEST_F(AddressValues, RefusedValuesAreReportedWithTheirCodes) {
    const RefusedCase cases[] = {
        {"address", "address", "@1Parameter missing after address!\n@1error 1 in: address\n"},
        {"seen-by list", "ignoreseen",
         "@1There is an address missing after ignoreseen!\n@1error 1 in: ignoreseen\n"},
    };
    expectRefused(cases);
}

TEST_F(AddressValues, AddressTextPartsAndMalformedTexts) {
    struct Case {
        const char* text;
        std::int32_t zone, net, node, point;
    } cases[] = {
        {"2:5020/1042.7", 2, 5020, 1042, 7}, {"2:5020/1042", 2, 5020, 1042, 0},
        {"2:5020/1042 7", 2, 5020, 1042, 0}, {"0:5020/1042.7", 0, 0, 0, 0},
        {"5020/1042", 0, 0, 0, 0},           {"2:5020", 0, 0, 0, 0},
        {"1/2:3", 1, 0, 0, 0},               {"65537:65536/65538.65539", 1, 0, 2, 3},
    };
    for (const Case& c : cases) {
        Address a;
        a.domain = "kept";
        readAddressText(c.text, a);
        EXPECT_EQ(a.zone, c.zone) << c.text;
        EXPECT_EQ(a.net, c.net) << c.text;
        EXPECT_EQ(a.node, c.node) << c.text;
        EXPECT_EQ(a.point, c.point) << c.text;
    }
}

// The in-place reader of an area line's words must read every word as the general reader
// does: random words over digits and the separators, signs and blanks, and long runs of digits.
TEST(AddressWords, ReadAsTheGeneralReaderReadsThem) {
    std::mt19937 random(5020);
    const std::string alphabet = "0123456789012345678901234567890123456789::://..+- ";
    for (int round = 0; round < 200000; ++round) {
        std::string word;
        for (auto n = 1 + random() % 24; n > 0; --n) word += alphabet[random() % alphabet.size()];
        Address general, inPlace;
        general.domain = inPlace.domain = "kept";
        readAddressText(word, general);
        // The word stands in a longer line: what follows it must not be read.
        std::string line = word + ".7 1";
        readAddressWord(std::string_view(line).substr(0, word.size()), inPlace);
        ASSERT_EQ(std::tie(inPlace.zone, inPlace.net, inPlace.node, inPlace.point),
                  std::tie(general.zone, general.net, general.node, general.point))
            << word;
        ASSERT_EQ(inPlace.domain, general.domain) << word;
    }
}

}  // namespace
