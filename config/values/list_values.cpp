/*
 * Reads and shows the list-like settings: directories, log level sets, group lists, and message
 * attributes with flags. splitWords breaks a value into words by a character test and serves both
 * the group reader and the attribute reader. Attribute bits are named by their position in
 * kAttributeNames, so the reader and the viewer share one table. Flags are kept as a
 * space-separated string of names in the order given.
 */
#include "config/values/list_values.h"

#include <array>
#include <cctype>

#include "config/values/text_values.h"
#include "helpers/file_helpers.h"
#include "helpers/text.h"

namespace {

// The words of `text`: maximal runs of characters for which `inWord` holds.
template <typename Predicate>
std::vector<std::string> splitWords(const std::string& text, Predicate inWord) {
    std::vector<std::string> words;
    std::string word;
    // A run of rejected characters ends a word without producing one, so ",a,,b" gives a and b,
    // and a value made only of separators gives no words.
    for (char c : text) {
        if (inWord(static_cast<unsigned char>(c))) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Index i holds the name of bit i of the attributes field, so the 16 names cover the low 16 bits.
constexpr std::array<const char*, 16> kAttributeNames = {
    "pvt", "crash", "read", "sent", "att", "fwd", "orphan", "k/s",
    "loc", "hld",   "xx2",  "frq",  "rrq", "cpt", "arq",    "urq"};
constexpr std::array<const char*, 6> kFlagNames = {"KFS", "TFS", "DIR", "IMM", "CFM", "NPD"};

}  // namespace

SettingValue viewPathListValue(const std::vector<std::string>& list) {
    return listSetting(list, std::nullopt);
}

SettingValue viewLogLevelsValue(const std::optional<std::string>& field) {
    if (!field) return absentSetting();
    // A value of no digit or letter stores an empty set.
    return textSetting(*field, field->empty() ? "-" : *field);
}

SettingValue viewGroupListValue(const std::vector<std::string>& list) {
    // Words hold no blank, tab or comma; a lone comma gives the empty list.
    std::string written;
    // For example, {a, b} is written "a,b". The empty list becomes ",", which readGroupListValue
    // reads back as no words.
    for (const std::string& word : list) written += (written.empty() ? "" : ",") + word;
    return listSetting(list, written.empty() ? "," : written);
}

SettingValue viewAttributeFlagsValue(const std::int32_t& attributes,
                                     const std::optional<std::string>& flags) {
    std::string names;
    for (std::size_t bit = 0; bit < kAttributeNames.size(); ++bit)
        if (attributes & (1 << bit)) names += (names.empty() ? "" : " ") + std::string(kAttributeNames[bit]);
    if (flags) names += (names.empty() ? "" : " ") + *flags;
    SettingValue value = textSetting(names, names);
    // Nothing at all is the statement without a value.
    if (names.empty()) value.statementValue.reset();
    return value;
}

int addPathListValue(const KeywordValue& statement, std::vector<std::string>& list) {
    const StatementValue& value = statement.value;
    if (!value) {
        reportLineError(statement.reading, "There is a path missing after %s!",
                        statement.keyword.c_str());
        return 1;
    }
    std::string path = *value;
    // One trailing separator is dropped and then added back, so "dir" and "dir" plus kDirSeparator
    // both store the latter. The error message names the path without the separator.
    if (!path.empty() && path.back() == kDirSeparator) path.pop_back();
    if (!dirExists(path + kDirSeparator)) {
        reportLineError(statement.reading, "Path %s not found!", path.c_str());
        return 1;
    }
    list.push_back(path + kDirSeparator);
    return 0;
}

int readLogLevelsValue(const KeywordValue& statement, std::optional<std::string>& field) {
    const StatementValue& value = statement.value;
    if (!value) {
        reportParameterMissing(statement);
        return 1;
    }
    std::array<bool, 256> member{};
    const std::string& text = *value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c)) {
            // member is indexed by byte value, so a repeated level collapses into one.
            member[c] = true;
        } else if (c == '-' && i > 0 && i + 1 < text.size()) {
            unsigned char from = static_cast<unsigned char>(text[i - 1]);
            unsigned char to = static_cast<unsigned char>(text[i + 1]);
            for (unsigned k = from; k < to; ++k) member[k] = true;
        }
    }
    std::string levels;
    // Only 0-9, A-Z and a-z are written, so bytes a range steps onto outside those are dropped.
    // The result is ordered and has no repeats.
    for (const auto& [first, last] : {std::pair{'0', '9'}, std::pair{'A', 'Z'}, std::pair{'a', 'z'}})
        for (char c = first; c <= last; ++c)
            if (member[static_cast<unsigned char>(c)]) levels += c;
    field = levels;
    return 0;
}

int readGroupListValue(const KeywordValue& statement, std::vector<std::string>& list) {
    const StatementValue& value = statement.value;
    if (!value) {
        reportParameterMissing(statement);
        return 1;
    }
    list = splitWords(*value, [](unsigned char c) { return c != ' ' && c != '\t' && c != ','; });
    return 0;
}

int readAttributeFlagsValue(const KeywordValue& statement, std::int32_t& attributes,
                            std::optional<std::string>& flags) {
    const StatementValue& value = statement.value;
    // Both fields are cleared first, so a bare keyword stores no attributes and no flags.
    attributes = 0;
    flags.reset();
    if (!value) return 0;
    // '/' belongs to words so that k/s stays one word.
    auto inWord = [](unsigned char c) { return std::isalnum(c) || c == '/'; };
    for (const std::string& word : splitWords(*value, inWord)) {
        bool known = false;
        for (std::size_t bit = 0; bit < kAttributeNames.size() && !known; ++bit) {
            std::string_view name = kAttributeNames[bit];
            // A word that begins with an attribute name, compared over the name's full length,
            // sets that bit. Attributes are tried before flags, and the first name in table order
            // wins.
            if (casePrefixCompare(word, name, name.size()) == 0 && word.size() >= name.size()) {
                attributes |= 1 << bit;
                known = true;
            }
        }
        for (std::size_t i = 0; i < kFlagNames.size() && !known; ++i) {
            // Flags must match whole words. They are appended in the order given, separated by one
            // space, and a repeated flag is appended again.
            if (caseCompare(word, kFlagNames[i]) == 0) {
                if (flags) *flags += ' ';
                flags = flags.value_or("") + kFlagNames[i];
                known = true;
            }
        }
        if (!known) {
            reportLineError(statement.reading, "Unknown flag %s!", word.c_str());
            // The flags are dropped, but attribute bits set by earlier words stay.
            flags.reset();
            return 2;
        }
    }
    return 0;
}
