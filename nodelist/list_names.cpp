/*
 * Tests for names that end in a dot and three digits, swaps a list's extension for a diff's, and
 * reads those three digits as a number.
 */
#include "nodelist/list_names.h"

#include "helpers/text.h"

bool isDayNumberedName(const std::string& name) {
    std::size_t n = name.size();
    return n >= 5 && name[n - 4] == '.' && isDigit(name[n - 3]) && isDigit(name[n - 2]) &&
           isDigit(name[n - 1]);
}

std::string newListName(const std::string& listName, const std::string& diffName) {
    return listName.substr(0, listName.size() - 4) + diffName.substr(diffName.size() - 4);
}

std::uint16_t dayNumberOfName(const std::string& name) {
    unsigned day = 0;
    // Reads the last three characters as digits, so "NODELIST.045" gives 45.
    for (std::size_t i = name.size() - 3; i < name.size(); ++i)
        day = day * 10 + static_cast<unsigned>(name[i] - '0');
    return static_cast<std::uint16_t>(day);
}
