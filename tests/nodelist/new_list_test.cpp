// Writing a new list into an output the caller chose: nothing is named or removed, the output
// holds the new list when it is good, and a bad one is refused with the differ's reason.
#include <gtest/gtest.h>

#include "helpers/env.h"
#include "helpers/file_handle.h"
#include "nodelist/new_list.h"
#include "tests/support/nodelist_fixture.h"

namespace {

using namespace testing_support;

const std::string kNewListBody = nodelist_fixture::bodyLines(1, 3);
const std::string kNewListOld = nodelist_fixture::listFor(253, kNewListBody);
const std::string kNewListDiff = nodelist_fixture::headerFor(253, kNewListBody) + "D1\r\nA1\r\n" +
                                 nodelist_fixture::headerFor(260, kNewListBody) + "C3\r\n";

struct Written {
    std::optional<std::string> failure;
    std::string output;  ///< what the unnamed output holds afterwards
};

/// Writes the list the nodediff `diff` makes of NODELIST.253 into an unnamed file in `dir`.
Written writeUnnamed(const TempDir& dir, const std::string& diff, std::uint16_t newDay) {
    writeFile(dir.file("NODELIST.253"), kNewListOld);
    writeFile(dir.file("NODEDIFF.260"), diff);
    FileHandle list(env().openFile(dir.file("NODELIST.253"), OpenMode::Read));
    FileHandle nodediff(env().openFile(dir.file("NODEDIFF.260"), OpenMode::Read));
    FileHandle output(env().openUnnamedFile(dir.path(), 0600));
    EXPECT_TRUE(list.isOpen() && nodediff.isOpen() && output.isOpen());
    std::string listName = dir.file("NODELIST.253"), diffName = dir.file("NODEDIFF.260"),
                newName = dir.file("NODELIST.260");
    Written w;
    w.failure = writeNewList({listName, list.fd(), diffName, nodediff.fd(), newName, output.fd()}, newDay);
    char buffer[4096];
    for (long n; (n = env().readFileAt(output.fd(), buffer, sizeof buffer, std::int64_t(w.output.size()))) > 0;)
        w.output.append(buffer, static_cast<std::size_t>(n));
    return w;
}

TEST(NewList, GoesToTheOutputTheCallerChoseAndNowhereElse) {
    TempDir dir;
    Written w = writeUnnamed(dir, kNewListDiff, 260);
    EXPECT_EQ(w.failure, std::nullopt);
    EXPECT_EQ(w.output, nodelist_fixture::listFor(260, kNewListBody));
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"NODEDIFF.260", "NODELIST.253"}));
}

TEST(NewList, ABadResultIsRefusedWithTheReasonAndNothingNamed) {
    TempDir dir;
    Written w = writeUnnamed(dir, kNewListDiff, 261);
    EXPECT_EQ(w.failure, "New day number and diff file name do not match.\n");
    w = writeUnnamed(dir, kNewListDiff + "c1\r\n", 260);
    EXPECT_EQ(w.failure, "Illegal command encountered.\n");
    EXPECT_EQ(listDir(dir.path()), (std::vector<std::string>{"NODEDIFF.260", "NODELIST.253"}));
}

}  // namespace
