#pragma once
// Nodelists, nodediffs, directory snapshots and runs of the built differ, for the tests of the
// nodelist library, the differ and the nodediff maker.

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "nodelist/crc16.h"
#include "tests/support/test_support.h"

namespace nodelist_fixture {

/// The CRC the header of a list with `body` after its header line must carry.
inline std::uint16_t crcOf(const std::string& body) {
    std::uint16_t crc = 0;
    crc16UpdateBytewise(crc, body.data(), body.size());
    return crc;
}

/// An issued header line for `day` carrying the CRC of `body`.
inline std::string headerFor(int day, const std::string& body) {
    char line[128];
    std::snprintf(line, sizeof line,
                  ";A Friday, September 10, 2021 -- Day number %03d : %u\r\n", day,
                  static_cast<unsigned>(crcOf(body)));
    return line;
}

/// A whole list: header for `day`, `body`, and the end mark.
inline std::string listFor(int day, const std::string& body) {
    return headerFor(day, body) + body + "\x1A";
}

/// `n` numbered body lines, starting at `first`.
inline std::string bodyLines(int first, int n) {
    std::string s;
    for (int i = first; i < first + n; ++i)
        s += "Host,Line" + std::to_string(i) + ",Somewhere,Sysop_" + std::to_string(i) + ",-Unpublished-,300\r\n";
    return s;
}

/// Every entry of a directory with its content ("<dir>" for a directory).
inline std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> entries;
    for (const std::string& name : testing_support::listDir(dir)) {
        std::optional<std::string> content = testing_support::readFile(dir + "/" + name);
        std::error_code ec;
        entries[name] = std::filesystem::is_directory(dir + "/" + name, ec) ? "<dir>"
                                                                            : content.value_or("<unreadable>");
    }
    return entries;
}

/// Runs the built differ in `dir` with `args`.
inline testing_support::RunResult runLpatch(const std::string& dir, std::vector<std::string> args) {
    args.insert(args.begin(), LPATCH_PATH);
    return testing_support::runProgram(args, dir);
}

}  // namespace nodelist_fixture
