/*
 * Handles filearea, fileareadefaults and bbsarea. A file area is appended to config.fileAreas as a
 * copy of fileAreaDefaults. It then takes its name and then either "passthrough" or a path, and
 * hands the rest of the line to an AreaLine built from fileAreaRules. The defaults statement runs
 * the same AreaLine on the defaults record itself, without a name or path. A BBS area takes a
 * name, a directory and only -d options.
 */
#include "config/handlers/file_area_statements.h"

#include "config/handlers/area_line.h"
#include "config/handlers/area_link_words.h"
#include "config/handlers/file_area_options.h"
#include "config/record/subscription_rights.h"
#include "config/values/area_option_values.h"
#include "config/values/text_values.h"
#include "helpers/text.h"

namespace {

// No link masks are allowed, and a link named twice is reported with the twice message. noLink is
// the message for a link that is not found, which differs between area lines and the defaults
// line.
AreaLineRules<FileAreaRecord> fileAreaRules(const char* noLink) {
    return {
        .masksAllowed = false,
        .noLink = noLink,
        .twice = "links %s subscribed twice!",
        .twiceGivesOne = true,
        .readOption = readFileAreaOption,
        .computeRights = computeFileRights,
    };
}

int parametersMissing(const StatementContext& statement) {
    reportLineError(statement.reading, "There are parameters missing after %s!",
                    statement.keyword.c_str());
    return 1;
}

void makePassthrough(FileAreaRecord& area) { area.pass = 1; }

// A directory with one trailing separator.
std::string directory(const std::string& word) {
    // The word must not be empty. If the separator is '/', "files" becomes "files/" and "files/"
    // is kept as it is.
    return word.back() == kDirSeparator ? word : word + kDirSeparator;
}

}  // namespace

int handleFileAreaStatement(StatementContext& statement) {
    // Set before any check, so even a line that fails marks that an area statement was seen.
    statement.memory.areaStatementSeen = true;
    if (!statement.value) return parametersMissing(statement);
    ConfigRecord& config = statement.config;
    // The defaults' subscriptions are copied with their rights; the description too, until the
    // line gives one.
    FileAreaRecord& area = config.fileAreas.emplace_back(config.fileAreaDefaults);
    if (!area.useAka && !config.addresses.empty()) area.useAka = 0;

    std::optional<std::string> name = nextWordOr(statement, "There is an areaname missing after %s!");
    if (!name) return 1;
    area.areaName = *name;

    std::optional<std::string_view> word = statement.words.nextView();
    // "passthrough" in any case sets pass; a path word clears it and stores the directory. Either
    // way the next word goes on to AreaLine.
    if (word && caseCompare(*word, "passthrough") == 0) {
        area.pass = 1;
        word = statement.words.nextView();
    } else if (word && isPathWord(*word)) {
        area.pathName = directory(std::string(*word));
        area.pass = 0;
        word = statement.words.nextView();
    } else if (!area.pass) {
        reportLineError(statement.reading, "There is a pathname missing in %s!",
                        std::string(statement.line).c_str());
        return 2;
    }
    // readWords starts at the first word that was not used as a name or path.
    AreaLine<FileAreaRecord> line(statement, area, fileAreaRules("Link for this area is not found!"));
    return line.readWords(word);
}

int handleFileAreaDefaultsStatement(StatementContext& statement) {
    FileAreaRecord& defaults = statement.config.fileAreaDefaults;
    // When restartAreaDefaults returns false, the statement ends with success and no words are
    // read.
    if (!restartAreaDefaults(statement, defaults)) return 0;
    AreaLine<FileAreaRecord> line(statement, defaults, fileAreaRules("Link is not found!"));
    // The defaults line has no name or path. makePassthrough is handed to readWords, so it can set
    // pass on the defaults.
    return line.readWords(statement.words.nextView(), makePassthrough);
}

int handleBbsAreaStatement(StatementContext& statement) {
    if (!statement.value) return parametersMissing(statement);
    // The record is appended before its name is checked. A later error leaves it in the list with
    // whatever was read.
    BbsAreaRecord& area = statement.config.bbsAreas.emplace_back();
    // Part of the output format, "a areaname" included: keep it as it is.
    std::optional<std::string> name = nextWordOr(statement, "There is a areaname missing after %s!");
    if (!name) return 1;
    area.areaName = *name;
    std::optional<std::string> path = statement.words.next();
    if (!path) {
        reportLineError(statement.reading, "There is a pathname missing %s!",
                        std::string(statement.line).c_str());
        return 2;
    }
    area.pathName = directory(*path);
    // Each -d whose description fails to read adds one and the loop goes on. A word other than -d
    // stops with the count plus one: "-d <bad> -x" returns 2. A later -d replaces an earlier
    // description.
    int errors = 0;
    while (std::optional<std::string> word = statement.words.next()) {
        if (caseCompare(*word, "-d") != 0) {
            reportLineError(statement.reading, "Error in areaOptions token=%s!", word->c_str());
            return errors + 1;
        }
        if (std::optional<std::string> description =
                readQuotedDescription(statement.words, statement.reading))
            area.description = *description;
        else
            ++errors;
    }
    return errors;
}
