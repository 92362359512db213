/*
 * Reads the words of area line options: counts, levels, one of the configuration's own addresses,
 * a group and a description, each from the statement's word cursor. Each reader reports at the
 * statement's line and returns 1 when its word is missing or wrong. Otherwise it stores into the
 * field it was given and returns 0.
 */
#include "config/values/area_option_values.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "config/record/lookups.h"
#include "helpers/text.h"

namespace {

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!isDigit(c)) return false;
    return true;
}

}  // namespace

void reportNaming(const KeywordValue& statement, const char* message, const std::string& text) {
    std::string line = message;
    // Only the first "%s" is replaced, and the line is then passed as an argument, so percent
    // signs in the text print as they are.
    if (std::size_t at = line.find("%s"); at != std::string::npos) line.replace(at, 2, text);
    reportLineError(statement.reading, "%s", line.c_str());
}

std::optional<std::string_view> nextViewOr(StatementContext& statement, const char* missing) {
    std::optional<std::string_view> word = statement.words.nextView();
    // The message gets the keyword; a message without "%s", as readAreaGroupOption's, prints
    // unchanged.
    if (!word) reportNaming(statement, missing, statement.keyword);
    return word;
}

std::optional<std::string> nextWordOr(StatementContext& statement, const char* missing) {
    std::optional<std::string_view> word = nextViewOr(statement, missing);
    if (!word) return std::nullopt;
    return std::string(*word);
}

bool readWholeWord(const std::string& word, int base, std::int32_t& number) {
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(word.c_str(), &end, base);
    // Base 0 accepts "0x10" as 16 and "010" as 8. Trailing text, an empty word or a value outside
    // 32 bits fails.
    if (word.empty() || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX)
        return false;
    number = static_cast<std::int32_t>(value);
    return true;
}

namespace {

// The number after `option`; none after "Number is missing after <option> in <options>!".
std::optional<std::string> numberWord(StatementContext& statement, const char* option,
                                      const char* options) {
    std::optional<std::string> word = statement.words.next();
    if (!word)
        reportLineError(statement.reading, "Number is missing after %s in %s!", option, options);
    return word;
}

}  // namespace

int readAreaCountOption(StatementContext& statement, const char* option, const char* options,
                        std::int32_t& field, std::int32_t defaultValue) {
    std::optional<std::string> word = numberWord(statement, option, options);
    if (!word) return 1;
    std::int32_t number = 0;
    if (!readWholeWord(*word, 0, number)) {
        reportLineError(statement.reading, "Number is wrong after %s in %s!", option, options);
        return 1;
    }
    // Any negative number stands for the default: "-1" stores defaultValue, "0" stores 0.
    field = number < 0 ? defaultValue : number;
    return 0;
}

int readLevelNumber(StatementContext& statement, const char* option, const char* options,
                    std::int32_t& level) {
    std::optional<std::string> word = numberWord(statement, option, options);
    if (!word) return 1;
    std::int32_t number = 0;
    // Only plain decimal digits pass: "+5" and "0x1" fail, and "-5" gets the message about
    // negative values.
    if (allDigits(*word) && readWholeWord(*word, 10, number)) {
        level = number;
        return 0;
    }
    // The word is never empty here, since the cursor skips blanks before a word.
    if ((*word)[0] == '-' && allDigits(std::string_view(*word).substr(1))) {
        // Part of the output format, "alloved" included: keep it as it is.
        reportLineError(statement.reading,
                        "Number is wrong after %s in %s (negative values not alloved)!", option,
                        options);
    } else {
        reportLineError(statement.reading, "Number is wrong after %s in %s!", option, options);
    }
    return 1;
}

int readAreaAkaOption(StatementContext& statement, const char* options,
                      std::optional<std::size_t>& useAka) {
    std::optional<std::string> word = statement.words.next();
    if (!word) {
        reportLineError(statement.reading, "Address is missing after -a in %s!", options);
        return 1;
    }
    // The std::size_t that ownAddressByText gives is stored, not the text.
    std::optional<std::size_t> own = ownAddressByText(statement.config, *word);
    if (!own) {
        reportLineError(statement.reading, "%s not found as address.", word->c_str());
        return 1;
    }
    useAka = own;
    return 0;
}

int readAreaGroupOption(StatementContext& statement, std::optional<std::string>& group) {
    std::optional<std::string_view> word = nextViewOr(statement, "Parameter missing after -g!");
    if (!word) return 1;
    group = std::string(*word);
    return 0;
}

int readAreaDescriptionOption(StatementContext& statement, std::optional<std::string>& description) {
    std::optional<std::string> text = readQuotedDescription(statement.words, statement.reading);
    // readQuotedDescription has already reported the missing word, and the field keeps what it
    // held.
    if (!text) return 1;
    description = std::move(*text);
    return 0;
}
