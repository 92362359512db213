/*
 * Decides from LKIT_REQUIRE what must be present, and asks a shell whether a program can be found.
 */
#include "tests/support/requirements.h"

#include <cstdlib>
#include <sstream>

#include "tests/support/test_support.h"

namespace testing_support {

bool required(const std::string& what) {
    const char* list = std::getenv("LKIT_REQUIRE");
    if (!list) return false;
    std::istringstream items(list);
    for (std::string item; std::getline(items, item, ',');)
        if (item == what || item == "all") return true;
    return false;
}

bool toolAvailable(const std::string& program) {
    // The name reaches the shell as $0 rather than inside the script text, and runProgram gives
    // that shell toolPath as its PATH.
    return runProgram({"/bin/sh", "-c", "command -v \"$0\" >/dev/null", program}).exitCode == 0;
}

}  // namespace testing_support
