// The remap statement: its three words and their separators, "*" for none, and the refusals.

#include <gtest/gtest.h>

#include "tests/support/config_harness.h"

using namespace testing_support;

namespace {

using RemapStatement = ConfigHarness;

// Each remap becomes one line: the name in brackets, shown by text as "<absent>" when unset, then
// both addresses through addressList. An address without a point gains ".0", so 2:5020/1 prints as
// 2:5020/1.0.
std::string remapList(const ConfigRecord& config) {
    std::string all;
    for (const RemapRecord& r : config.remaps)
        all += "[" + text(r.toName) + "] " + addressList({r.oldAddress, r.newAddress}) + "\n";
    return all;
}

// Commas, blanks and tabs all separate the three words, and words after the third are ignored. A
// "*" name leaves the name absent, a "*" old address prints as 0:0/0.0, and "@fidonet" is not kept
// in the printed address.
TEST_F(RemapStatement, NamesAndAddresses) {
    const StoredCase cases[] = {
        {"name with blanks", "remap Joe Doe,2:5020/1,2:5020/2@fidonet", remapList,
         "[Joe Doe] 2:5020/1.0 2:5020/2.0 \n"},
        {"no name", "remap *,2:5020/1.5,2:5020/2 trailing words", remapList,
         "[<absent>] 2:5020/1.5 2:5020/2.0 \n"},
        {"no old address, tabs and blanks",
         "remap ,Joe\t*\t 2:5020/3.1\nremap Ann, 2:5020/4,\t2:5020/5", remapList,
         "[Joe] 0:0/0.0 2:5020/3.1 \n[Ann] 2:5020/4.0 2:5020/5.0 \n"},
    };
    expectStored(cases);
}

TEST_F(RemapStatement, FaultyLines) {
    // Unreadable words in the address places draw the same refusal as "*" when every place is
    // empty.
    const FaultyLineCase cases[] = {
        {"remap", "There are all parameters missing after remap!", 1},
        {"ReMap ,,\t,", "Missing Name or * after ReMap!", 1},
        {"remap Joe Doe", "Address or * missing after remap!", 1},
        {"remap Joe,2:5020/1,", "Address missing after remap!", 1},
        {"remap *,*,2:5020/2", "At least one of the Parameters must not be *", 1},
        {"remap *,no address,2:5020/2", "At least one of the Parameters must not be *", 1},
    };
    expectFaultyLines("", cases);
}

}  // namespace
