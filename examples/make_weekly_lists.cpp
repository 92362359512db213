// Command-line front of the nodelist generator, used by the demo and the benchmark scripts:
//   make_weekly_lists today                        prints today's day count
//   make_weekly_lists doy DAYCOUNT                 prints the three-digit day of the year
//   make_weekly_lists list TITLE DAYCOUNT LINES SEED OUT
//   make_weekly_lists next OLDLIST TITLE DAYCOUNT SEED CHANGES NEWLIST DIFF

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/support/nodelist_maker.h"

namespace {

bool writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool readAll(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    bytes = s.str();
    return true;
}

long number(const char* text) { return std::strtol(text, nullptr, 10); }

int usage() {
    std::cerr << "usage: make_weekly_lists today | doy DAYCOUNT |\n"
                 "       list TITLE DAYCOUNT LINES SEED OUT |\n"
                 "       next OLDLIST TITLE DAYCOUNT SEED CHANGES NEWLIST DIFF\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace nodelist_maker;
    std::string command = argc > 1 ? argv[1] : "";
    if (command == "today" && argc == 2) {
        std::cout << today_daycount() << "\n";
        return 0;
    }
    if (command == "doy" && argc == 3) {
        std::cout << dayExtension(dayOfYear(std::int32_t(number(argv[2])))) << "\n";
        return 0;
    }
    if (command == "list" && argc == 7) {
        std::string list = makeNodelist(argv[2], std::int32_t(number(argv[3])),
                                        makeBody(std::uint32_t(number(argv[5])), std::size_t(number(argv[4]))));
        return writeAll(argv[6], list) ? 0 : 1;
    }
    if (command == "next" && argc == 9) {
        std::string old;
        if (!readAll(argv[2], old)) {
            std::cerr << "cannot read " << argv[2] << "\n";
            return 1;
        }
        Issue issue = nextIssue(old, argv[3], std::int32_t(number(argv[4])),
                                std::uint32_t(number(argv[5])), std::size_t(number(argv[6])));
        return writeAll(argv[7], issue.list) && writeAll(argv[8], issue.diff) ? 0 : 1;
    }
    return usage();
}
