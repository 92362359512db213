/*
 * Handles the global statements that append records to lists in config, in line order, or that
 * guard a single value. Most check statement.value, then take words from statement.words in turn.
 * A missing word is reported and returns 1, and the record is stored only after all its words are
 * present. publicgroup and sendmailcmd refuse a second statement, while tossingext and logowner
 * accept a line without a value.
 */
#include "config/handlers/global_statements.h"

#include "config/values/address_values.h"
#include "config/values/list_values.h"
#include "config/values/text_values.h"
#include "helpers/text.h"

namespace {

int missingParameter(const StatementContext& statement) {
    reportParameterMissing(statement);
    return 1;
}

// Both masks are required. Any words after the second are ignored.
int addMaskPair(StatementContext& statement, std::vector<MaskPair>& pairs) {
    if (!statement.value) return missingParameter(statement);
    std::optional<std::string> linkMask = statement.words.next();
    std::optional<std::string> areaMask = statement.words.next();
    if (!linkMask || !areaMask) return missingParameter(statement);
    pairs.push_back(MaskPair{*linkMask, *areaMask});
    return 0;
}

int refuseSecondStatement(const StatementContext& statement) {
    reportLineError(statement.reading, "Duplicate parameter after %s!", statement.keyword.c_str());
    return 1;
}

}  // namespace

int handleAddressStatement(StatementContext& statement) {
    Address address;
    // readAddressValue reports its own error, and the address is appended only when it returns 0.
    if (int code = readAddressValue(statement, address)) return code;
    statement.config.addresses.push_back(address);
    return 0;
}

int handleExecOnFileStatement(StatementContext& statement) {
    if (!statement.value) return missingParameter(statement);
    std::optional<std::string> area = statement.words.next();
    std::optional<std::string> file = statement.words.next();
    // rest() takes the remainder of the line, so the command may hold spaces: "execonfile echo
    // *.zip unzip -o x" gives echo, *.zip and "unzip -o x".
    std::optional<std::string> command = statement.words.rest();
    if (!area || !file || !command) return missingParameter(statement);
    statement.config.execOnFile.push_back(ExecOnFileDef{*area, *file, *command});
    return 0;
}

int handleFileListStatement(StatementContext& statement) {
    // The type word is taken before the value is checked. A missing value and a missing type fail
    // the same way.
    std::optional<std::string> type = statement.words.next();
    if (!statement.value || !type) return missingParameter(statement);
    FileListDef list;
    std::string word = *type;
    strLower(word);
    // Matched in any case against dir 0, global 1 and dirlist 2. An unknown type returns 2 and
    // nothing is appended.
    if (word == "dir") list.type = 0;
    else if (word == "global") list.type = 1;
    else if (word == "dirlist") list.type = 2;
    else {
        reportLineError(statement.reading, "Unknown filelist type %s!", type->c_str());
        return 2;
    }
    while (std::optional<std::string> further = statement.words.next()) list.words.push_back(*further);
    statement.config.fileLists.push_back(std::move(list));
    return 0;
}

int handleSaveTicStatement(StatementContext& statement) {
    std::optional<std::string> mask = statement.words.next();
    if (!statement.value || !mask) return missingParameter(statement);
    SaveTicDef saveTic;
    saveTic.fileAreaNameMask = *mask;
    std::optional<std::string> directory = statement.words.next();
    // The option is the third word: "savetic * /tmp -l" stores fileAction 2.
    if (std::optional<std::string> option = statement.words.next()) {
        if (caseCompare(*option, "-l") == 0) saveTic.fileAction = 2;
        else if (caseCompare(*option, "-c") == 0) saveTic.fileAction = 1;
        else return 2;  // an unknown option: nothing is stored
    }
    std::optional<std::string> path;
    // The path is read even when the directory word is missing, so readPathValue reports it. The
    // record is stored whenever a path results, and readPathValue's code is returned in either
    // case.
    int code = readPathValue(KeywordValue{statement.keyword, directory, statement.reading}, path);
    if (!path) return code;
    saveTic.pathName = *path;
    statement.config.saveTic.push_back(std::move(saveTic));
    return code;
}

int handleReadOnlyStatement(StatementContext& statement) {
    return addMaskPair(statement, statement.config.readOnly);
}

int handleWriteOnlyStatement(StatementContext& statement) {
    return addMaskPair(statement, statement.config.writeOnly);
}

int handlePublicGroupStatement(StatementContext& statement) {
    // Only a non-empty list counts as given, so a first statement that leaves the list empty does
    // not block a second.
    if (!statement.config.publicGroups.empty()) return refuseSecondStatement(statement);
    return readGroupListValue(statement, statement.config.publicGroups);
}

int handleSendMailCmdStatement(StatementContext& statement) {
    if (statement.config.sendMailCmd) return refuseSecondStatement(statement);
    return readStringValue(statement, statement.config.sendMailCmd);
}

int handleTossingExtStatement(StatementContext& statement) {
    if (!statement.value) {
        // With no value the extension becomes absent and the statement succeeds.
        statement.config.tossingExt.reset();
        return 0;
    }
    return readQuotedStringValue(statement, statement.config.tossingExt);
}

// Returns 0 for any value, or none, without reading a word.
int handleLogOwnerStatement(StatementContext&) { return 0; }

int handleAnnAreaTagStatement(StatementContext& statement) {
    // The area tag is a string value: a missing one gets the string kind's message.
    AnnounceDef announce;
    // The announcement is appended only when the tag reads without error.
    if (int code = readStringValue(statement, announce.areaTag)) return code;
    statement.config.announces.push_back(std::move(announce));
    return 0;
}
