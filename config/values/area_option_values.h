#pragma once
// The option values that echo, local, netmail and file areas share: numbers, levels, the own
// address, the group and the description, each taken from the words after the option. Each
// returns 0 when it stored the value, else 1 after its message (the statement then fails).
// `options` names the option table in messages: "areaOptions" or "fileareaOptions".

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "config/statements/statement_context.h"

/// The next word of the statement; none after the message `missing`, whose "%s" (if any) names
/// the keyword.
std::optional<std::string> nextWordOr(StatementContext& statement, const char* missing);

/// As nextWordOr, the word seen where it stands in the statement.
std::optional<std::string_view> nextViewOr(StatementContext& statement, const char* missing);

/// Reports (through reportLineError, at the line of `statement`) `message` with its "%s"
/// replaced by `text`.
void reportNaming(const KeywordValue& statement, const char* message, const std::string& text);

/// -p, -$m: a number (decimal, 0x hexadecimal, 0 octal) into `field`; a negative one takes
/// `defaultValue`.
int readAreaCountOption(StatementContext& statement, const char* option, const char* options,
                        std::int32_t& field, std::int32_t defaultValue);

/// The level after -lr or -lw (`option`): digits only.
int readLevelNumber(StatementContext& statement, const char* option, const char* options,
                    std::int32_t& level);

/// -lr or -lw (`option` is "lr" or "lw"): the area's read or write level; then the rights of
/// the area's subscriptions are computed again with `computeRights`.
template <typename Area>
int readAreaLevelOption(StatementContext& statement, const std::string& option,
                        const char* options, Area& area,
                        void (*computeRights)(const ConfigRecord&, const Area&,
                                              std::span<Subscription>)) {
    bool read = option == "lr";
    int code = readLevelNumber(statement, read ? "-lr" : "-lw", options,
                               read ? area.levelRead : area.levelWrite);
    if (code == 0)
        computeRights(statement.config, area, area.downlinks);
    return code;
}

/// -a: one of the own addresses, as an index into them.
int readAreaAkaOption(StatementContext& statement, const char* options,
                      std::optional<std::size_t>& useAka);

/// -g: the next word.
int readAreaGroupOption(StatementContext& statement, std::optional<std::string>& group);

/// -d: a description, one word or several in double quotes.
int readAreaDescriptionOption(StatementContext& statement, std::optional<std::string>& description);

/// True when the whole of `word` is a number in `base` (strtol's notation) that fits 32 bits.
bool readWholeWord(const std::string& word, int base, std::int32_t& number);
