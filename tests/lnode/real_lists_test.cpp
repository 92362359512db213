// lnode's readings of every real list: the binkd export read by a real binkd (binkd -d parses the
// configuration that includes it and dumps every node), each line that carries IBN either written
// or skipped with its reason; and the changes between each real list and the next counted as the
// updater counts them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "nodelist/list_bytes.h"
#include "nodelist/list_change.h"
#include "src/lnode/binkd_export.h"
#include "src/lnode/list_changes.h"
#include "tests/support/requirements.h"
#include "tests/support/test_support.h"

namespace {

using namespace testing_support;

/// The real lists: tqwnet's, and the zone list of fidonet unpacked into `scratch`.
std::vector<std::string> realLists(const std::string& real, const TempDir& scratch) {
    std::vector<std::string> lists;
    for (const auto& file : std::filesystem::directory_iterator(real + "/tqwnet/lists")) lists.push_back(file.path().string());
    std::sort(lists.begin(), lists.end());
    RunResult unzip = runProgram({"unzip", "-o", "-qq", real + "/fidonet/NODELIST.Z22", "-d", scratch.path()});
    EXPECT_EQ(unzip.exitCode, 0) << unzip.err;
    lists.push_back(scratch.file("NODELIST.122"));
    return lists;
}

/// The lines of `text` before its end mark that are not comments and carry a flag IBN (alone or
/// with a value, in any case): counted without the entry reader.
std::size_t linesCarryingIbn(std::string_view text) {
    text = text.substr(0, text.find('\x1A'));
    std::size_t count = 0;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == ';') continue;
        std::istringstream fields(line);
        bool ibn = false;
        for (std::string field; std::getline(fields, field, ',');) {
            while (!field.empty() && (field.back() == '\r')) field.pop_back();
            std::string name = field.substr(0, field.find(':'));
            for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
            ibn = ibn || name == "IBN";
        }
        count += ibn;
    }
    return count;
}

/// The binkd on this machine: on the tests' PATH, or where Debian installs it.
std::optional<std::string> binkdProgram() {
    if (toolAvailable("binkd")) return std::string("binkd");
    if (exists("/usr/sbin/binkd")) return std::string("/usr/sbin/binkd");
    return std::nullopt;
}

TEST(RealLists, BinkdReadsTheExportOfEveryRealList) {
    std::optional<std::string> real = realWorldDir();
    if (!real) LKIT_SKIP_UNLESS_REQUIRED("realdata", "no real-world data");
    std::optional<std::string> binkd = binkdProgram();
    if (!binkd) LKIT_SKIP_UNLESS_REQUIRED("tools", "binkd not available");
    TempDir scratch;
    std::filesystem::create_directories(scratch.file("out"));
    writeFile(scratch.file("binkd.cfg"),
              "domain fidonet " + scratch.file("out") + " 2\ndomain tqwnet " + scratch.file("out") + " 1337\n"
              "address 2:5020/9999@fidonet 1337:1/9999@tqwnet\nsysname \"lkit test\"\nsysop \"Test\"\n"
              "location \"Here\"\nnodeinfo 115200,TCP,BINKP\ninbound " + scratch.path() + "\n"
              "temp-inbound " + scratch.path() + "\ninclude " + scratch.file("nodes.inc") + "\n");
    std::size_t lists = 0, written = 0, skipped = 0;
    std::string allLines;
    std::set<std::string> exportedAddresses;
    for (const std::string& path : realLists(*real, scratch)) {
        SCOPED_TRACE(path);
        std::optional<ListBytes> bytes = readListBytes(path);
        ASSERT_TRUE(bytes);
        bool fidonet = path.find("NODELIST.122") != std::string::npos;
        BinkdExport exported({{fidonet ? 2u : 1337u, fidonet ? "fidonet" : "tqwnet"}});
        NodelistEntryReader reader(bytes->text(), fidonet ? 2 : 1337);
        NodelistEntry entry;
        while (reader.next(entry)) exported.add(entry);
        EXPECT_EQ(exported.written() + exported.skipped().size(), linesCarryingIbn(bytes->text()));
        // Each list's lines once more in one file: binkd reads all of them in one run.
        std::istringstream nodeLines(exported.text());
        for (std::string line; std::getline(nodeLines, line);)
            if (line.rfind("node ", 0) == 0) {
                allLines += line + "\n";
                exportedAddresses.insert(line.substr(5, line.find_first_of(" @", 5) - 5));
            }
        ++lists;
        written += exported.written();
        skipped += exported.skipped().size();
    }
    writeFile(scratch.file("nodes.inc"), allLines);
    RunResult dump = runProgram({*binkd, "-d", scratch.file("binkd.cfg")});
    ASSERT_EQ(dump.exitCode, 0) << dump.out << dump.err;
    // binkd dumps each node it read, sorted, indented under "node", with the domain it gave the
    // zone (compared without it).
    std::set<std::string> dumped;
    std::istringstream lines(dump.out);
    bool inNodes = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("node ", 0) == 0) inNodes = true;
        else if (!line.empty() && line[0] != ' ') inNodes = false;
        else if (inNodes) dumped.insert(line.substr(4, line.find_first_of(" @", 4) - 4));
    }
    EXPECT_EQ(dumped, exportedAddresses);
    EXPECT_EQ(lists, 178u);
    EXPECT_GT(written, 15000u);
    EXPECT_GT(skipped, 500u);
}

TEST(RealLists, ChangesBetweenRealListsCountAsTheUpdaterCounts) {
    std::optional<std::string> real = realWorldDir();
    if (!real) LKIT_SKIP_UNLESS_REQUIRED("realdata", "no real-world data");
    TempDir scratch;
    std::vector<std::string> lists = realLists(*real, scratch);
    lists.pop_back();  // one zone list has no neighbour
    std::size_t changed = 0;
    for (std::size_t i = 0; i + 1 < lists.size(); ++i) {
        SCOPED_TRACE(lists[i + 1]);
        std::optional<ListBytes> before = readListBytes(lists[i]), after = readListBytes(lists[i + 1]);
        ASSERT_TRUE(before && after);
        ListChanges changes = compareLists({before->text(), 1337, ListForm::Nodelist}, {after->text(), 1337, ListForm::Nodelist});
        ListChange counted = countListChange(before->text(), after->text());
        EXPECT_EQ(changes.added, counted.added);
        EXPECT_EQ(changes.removed, counted.removed);
        EXPECT_EQ(changes.changed, counted.changed);
        changed += changes.added + changes.removed + changes.changed;
    }
    EXPECT_GT(changed, 250u);
}

}  // namespace
