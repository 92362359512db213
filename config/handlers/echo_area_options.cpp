/*
 * Applies one "-" option of a message area line to an AreaRecord. The option name is lowered, then
 * tried against -b, -g and -d, then against the kFlags table, whose member pointers set one int8
 * field each. The options that take further words pull them from statement.words through small
 * readers or the shared area option readers, and each reader reports its own error and returns
 * non-zero. Words are consumed as they are read, so the option words of one statement must come in
 * the order the line gives them.
 */
#include "config/handlers/echo_area_options.h"

#include <cstdint>
#include <string_view>

#include "config/record/subscription_rights.h"
#include "config/values/address_values.h"
#include "config/values/area_option_values.h"
#include "config/values/number_values.h"
#include "helpers/text.h"

namespace {

constexpr char kOptions[] = "areaOptions";
// msgbType of a pass-through area. readMsgBaseType refuses to replace it.
constexpr std::int32_t kPassthrough = 4;

// An option that sets or clears one field.
struct FlagOption {
    std::string_view name;
    // A pointer to member, so one table row writes the same field of whichever record it is
    // applied to, the defaults included.
    std::int8_t AreaRecord::*field;
    std::int8_t value;
};

// Every name appears once. Pairs such as link and nolink write opposite values into one field, h
// and k are short forms, and ccon writes the same value as noccoff.
constexpr FlagOption kFlags[] = {
    {"tinysb", &AreaRecord::tinySb, 1},       {"notinysb", &AreaRecord::tinySb, 0},
    {"killsb", &AreaRecord::killSb, 1},       {"nokillsb", &AreaRecord::killSb, 0},
    {"keepunread", &AreaRecord::keepUnread, 1}, {"nokeepunread", &AreaRecord::keepUnread, 0},
    {"killread", &AreaRecord::killRead, 1},   {"nokillread", &AreaRecord::killRead, 0},
    {"h", &AreaRecord::hide, 1},              {"hide", &AreaRecord::hide, 1},
    {"nohide", &AreaRecord::hide, 0},         {"k", &AreaRecord::kill, 1},
    {"kill", &AreaRecord::kill, 1},           {"nokill", &AreaRecord::kill, 0},
    {"manual", &AreaRecord::manual, 1},       {"nomanual", &AreaRecord::manual, 0},
    {"mandatory", &AreaRecord::mandatory, 1}, {"nomandatory", &AreaRecord::mandatory, 0},
    {"debug", &AreaRecord::debug, 1},         {"nodebug", &AreaRecord::debug, 0},
    {"dosfile", &AreaRecord::dosFile, 1},     {"nodosfile", &AreaRecord::dosFile, 0},
    {"keepsb", &AreaRecord::keepSb, 1},       {"nokeepsb", &AreaRecord::keepSb, 0},
    {"nolink", &AreaRecord::noLink, 1},       {"link", &AreaRecord::noLink, 0},
    {"nopack", &AreaRecord::noPack, 1},       {"pack", &AreaRecord::noPack, 0},
    {"ccoff", &AreaRecord::ccOff, 1},         {"noccoff", &AreaRecord::ccOff, 0},
    {"ccon", &AreaRecord::ccOff, 0},          {"nopause", &AreaRecord::noPause, 1},
    {"pause", &AreaRecord::noPause, 0},
};

// -b squish, jam or msg.
int readMsgBaseType(StatementContext& statement, AreaRecord& area) {
    struct MsgBaseType {
        const char* word;
        std::int32_t code;
        const char* passthroughRefusal;
    };
    // Each word with the msgbType code it stores and the message used when the area is already
    // pass-through.
    static constexpr MsgBaseType kTypes[] = {
        {"squish", 2, "Logical Defect!! You could not make a Squish Area Passthrough!"},
        {"jam", 8, "Logical Defect!! You could not make a Jam Area Passthrough!"},
        {"msg", 1, "Logical Defect!! You could not make a *.msg Area Passthrough!"},
    };
    std::optional<std::string_view> word =
        nextViewOr(statement, "An msgbase type is missing after -b in areaOptions!");
    if (!word) return 1;
    for (const MsgBaseType& type : kTypes) {
        if (caseCompare(*word, type.word) != 0) continue;
        // A pass-through area keeps its type, so `-b` after passthrough fails with that type's
        // message instead of giving the area a base.
        if (area.msgbType == kPassthrough) {
            reportLineError(statement.reading, "%s", type.passthroughRefusal);
            return 1;
        }
        // For example, "-b Jam" matches jam in any case and stores 8.
        area.msgbType = type.code;
        return 0;
    }
    reportLineError(statement.reading, "MsgBase type %s not valid after -b in areaOptions!",
                    std::string(*word).c_str());
    return 1;
}

// -dupecheck off, move or del.
int readDupeCheck(StatementContext& statement, AreaRecord& area) {
    std::optional<std::string> word = nextWordOr(statement, "Missing dupeCheck parameter!");
    if (!word) return 1;
    // The codes do not follow the order of the words: off is 0, del is 1 and move is 2.
    if (caseCompare(*word, "off") == 0) area.dupeCheck = 0;
    else if (caseCompare(*word, "move") == 0) area.dupeCheck = 2;
    else if (caseCompare(*word, "del") == 0) area.dupeCheck = 1;
    else {
        reportLineError(statement.reading, "Wrong dupeCheck parameter!");
        return 1;
    }
    return 0;
}

// -dupehistory n.
int readDupeHistory(StatementContext& statement, AreaRecord& area) {
    std::optional<std::string> word =
        nextWordOr(statement, "Number is missing after -dupehistory in areaOptions!");
    if (!word) return 1;
    // The word is read in base 10 into dupeHistory. A word that does not read as a number gets the
    // second message.
    if (!readWholeWord(*word, 10, area.dupeHistory)) {
        reportLineError(statement.reading, "Number is wrong after -dupeHistory in areaOptions!");
        return 1;
    }
    return 0;
}

// -fperm n (octal).
int readFilePerm(StatementContext& statement, AreaRecord& area) {
    std::optional<std::string> word = nextWordOr(statement, "Missing permission parameter!");
    if (!word) return 1;
    // The shared reader takes the word as octal and reports under the name -fperm. For example,
    // 644 gives 420.
    return readOctalValue(KeywordValue{"-fperm", word, statement.reading}, area.filePerm);
}

// -fowner word: the word is skipped; without one a note, no error.
int skipFileOwner(StatementContext& statement) {
    // Only whether a word follows matters. Its text is dropped, and even a missing word returns 0,
    // so the line goes on.
    if (!statement.words.next()) reportLineError(statement.reading, "Missing ownership parameter!");
    return 0;
}

// -sbadd(list) and -sbign(list): the net/node pairs up to ")", which may stand in a later word.
int readSeenByOption(StatementContext& statement, std::string_view word, std::vector<Address>& list) {
    // Everything after the first '(' of the word, so "sbadd(100/1" gives "100/1". Later words are
    // appended with a space until one holds ')' or the words run out.
    std::string pairs(word.substr(word.find('(') + 1));
    while (pairs.find(')') == std::string::npos) {
        std::optional<std::string> more = statement.words.next();
        if (!more) break;
        pairs += ' ' + *more;
    }
    return readSeenByListValue(KeywordValue{std::string(word), pairs, statement.reading}, list);
}

}  // namespace

int readEchoAreaOption(StatementContext& statement, AreaRecord& area, std::string_view word) {
    // The leading '-' is dropped. asWritten keeps its case for messages and for the sbadd/sbign
    // list, while option is lowered for matching.
    const std::string_view asWritten = word.substr(1);
    std::string option(asWritten);
    strLower(option);
    const AreaRecord& defaults = statement.config.echoAreaDefaults;
    // The options of nearly every line first; no flag has their names.
    if (option == "b") return readMsgBaseType(statement, area);
    if (option == "g") return readAreaGroupOption(statement, area.group);
    if (option == "d") return readAreaDescriptionOption(statement, area.description);
    // The first row whose name matches wins and takes no further word.
    for (const FlagOption& flag : kFlags) {
        if (option == flag.name) {
            area.*flag.field = flag.value;
            return 0;
        }
    }
    // -p and -$m share one reader. Each writes its own field and passes the matching defaults
    // field along.
    if (option == "p" || option == "$m") {
        bool purge = option == "p";
        int code = readAreaCountOption(statement, purge ? "-p" : "-$m", kOptions,
                                       purge ? area.purge : area.max,
                                       purge ? defaults.purge : defaults.max);
        // A successful -p or -$m clears noPack. A -nopack written before it on the same line is
        // therefore undone, and only one written after it stays.
        if (code == 0) area.noPack = 0;
        return code;
    }
    if (option == "a") return readAreaAkaOption(statement, kOptions, area.useAka);
    if (option == "lr" || option == "lw")
        return readAreaLevelOption(statement, option, kOptions, area, computeEchoRights);
    if (option == "dupecheck") return readDupeCheck(statement, area);
    if (option == "dupehistory") return readDupeHistory(statement, area);
    // Accepted with no effect and no further word taken.
    if (option == "$" || option == "0") return 0;
    if (option == "fperm") return readFilePerm(statement, area);
    if (option == "fowner") return skipFileOwner(statement);
    // starts_with is used because the list begins inside the option word itself.
    if (option.starts_with("sbadd(")) return readSeenByOption(statement, asWritten, area.sbAdd.edit());
    if (option.starts_with("sbign(")) return readSeenByOption(statement, asWritten, area.sbIgnore.edit());
    reportLineError(statement.reading, "unknown area option \"-%s\"!",
                    std::string(asWritten).c_str());
    return 1;
}
