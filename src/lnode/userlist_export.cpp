/*
 * Builds the user list. userlistName reorders the sysop field into last name first, add pads each
 * name and address into fixed columns, and text sorts the lines and drops repeats.
 */
#include "src/lnode/userlist_export.h"

#include <algorithm>

std::string userlistName(std::string_view sysopField) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    // Underscores, blanks and tabs all separate words, and runs of them count as one.
    auto blank = [](char c) { return c == '_' || c == ' ' || c == '\t'; };
    while (pos < sysopField.size()) {
        while (pos < sysopField.size() && blank(sysopField[pos])) ++pos;
        std::size_t start = pos;
        while (pos < sysopField.size() && !blank(sysopField[pos])) ++pos;
        if (pos > start) words.push_back(sysopField.substr(start, pos - start));
    }
    if (words.empty()) return "";
    // The last word goes first, then the others in their order: "A_B_C" gives "C, A B".
    std::string name(words.back());
    if (words.size() == 1) return name;
    name += ',';
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        name += ' ';
        name += words[i];
    }
    return name;
}

void UserlistExport::add(std::string_view sysopField, const NodeAddress& address) {
    std::string name = userlistName(sysopField);
    if (name.empty()) return;
    // At least one blank between name and address: a longer name is cut.
    if (name.size() > kUserNameWidth - 1) name.resize(kUserNameWidth - 1);
    std::string text = formatNodeAddress(address);
    std::string line = name;
    // The name is padded to 40 columns, then the address is right-justified in 24. "2:5020/1" (8
    // bytes) gets 16 blanks before it.
    line.append(kUserNameWidth - name.size(), ' ');
    line.append(kUserAddressWidth - text.size(), ' ');
    line += text;
    line += '\n';
    lines_.push_back(std::move(line));
}

std::string UserlistExport::text() {
    // std::string compares as C's strcmp does: bytes as unsigned char.
    std::sort(lines_.begin(), lines_.end());
    // Sorting first puts equal lines side by side, so unique drops every repeat.
    lines_.erase(std::unique(lines_.begin(), lines_.end()), lines_.end());
    std::string text;
    // Each line is 40 + 24 + 1 = 65 bytes.
    text.reserve(lines_.size() * (kUserNameWidth + kUserAddressWidth + 1));
    for (const std::string& line : lines_) text += line;
    return text;
}
