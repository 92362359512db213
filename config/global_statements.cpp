/*
 * Handlers for global statements that append definitions to the lists of ConfigRecord or fill
 * fields that may be set once. Several of them read more words of the same line through
 * nextLineToken and restOfLine instead of relying on the value alone. A handler returns 0 when it
 * stores its result and 1 for a missing parameter or a repeated once-only statement. It returns 2
 * for a word it does not know, and in that case nothing is appended.
 */
#include "config/global_statements.h"

#include "config/address_values.h"
#include "config/config_record.h"
#include "config/list_values.h"
#include "config/preprocessor.h"
#include "config/statement_line.h"
#include "config/statement_targets.h"
#include "config/text_values.h"
#include "helpers/text.h"

namespace {

// Every missing-argument path goes through here, so each one reports the same message and returns
// the same code, 1.
int missingParameter() {
    reportParameterMissing();
    return 1;
}

// Both masks must be present; if either is missing, no pair is appended and 1 is returned.
int addMaskPair(const StatementValue& value, std::vector<MaskPair>& pairs) {
    if (!value) return missingParameter();
    std::optional<std::string> linkMask = nextLineToken();
    std::optional<std::string> areaMask = nextLineToken();
    if (!linkMask || !areaMask) return missingParameter();
    pairs.push_back(MaskPair{*linkMask, *areaMask});
    return 0;
}

int readAnnounceAddress(const StatementValue& value, Address& address) {
    if (!value) return missingParameter();
    // The result of readAddressText is not checked, so this returns 0 whenever a value exists.
    readAddressText(*value, address);
    return 0;
}

}  // namespace

int handleAddressStatement(const StatementValue& value, ConfigRecord& config) {
    if (!value) return missingParameter();
    Address address;
    readAddressText(*value, address);
    config.addresses.push_back(address);
    return 0;
}

int handleExecOnFileStatement(const StatementValue& value, ConfigRecord& config) {
    if (!value) return missingParameter();
    std::optional<std::string> area = nextLineToken();
    std::optional<std::string> file = nextLineToken();
    std::optional<std::string> command = restOfLine();
    // All three parts are required; with any one absent nothing is appended.
    if (!area || !file || !command) return missingParameter();
    config.execOnFile.push_back(ExecOnFileDef{*area, *file, *command});
    return 0;
}

int handleFileListStatement(const StatementValue& value, ConfigRecord& config) {
    // The type word is taken before the value is checked, and either one missing gives 1.
    std::optional<std::string> type = nextLineToken();
    if (!value || !type) return missingParameter();
    FileListDef list;
    std::string word = *type;
    // The type is compared in lower case, so "DirList" gives type 2.
    strLower(word);
    if (word == "dir") list.type = 0;
    else if (word == "global") list.type = 1;
    else if (word == "dirlist") list.type = 2;
    else {
        // An unknown type returns 2 and the list is not appended.
        reportLineError("Unknown filelist type %s!", type->c_str());
        return 2;
    }
    while (std::optional<std::string> further = nextLineToken()) list.words.push_back(*further);
    config.fileLists.push_back(std::move(list));
    return 0;
}

int handleSaveTicStatement(const StatementValue& value, ConfigRecord& config) {
    std::optional<std::string> mask = nextLineToken();
    if (!value || !mask) return missingParameter();
    SaveTicDef saveTic;
    saveTic.fileAreaNameMask = *mask;
    std::optional<std::string> directory = nextLineToken();
    // The option is optional and leaves the action at its default. An unknown option returns 2
    // before the directory is even looked at.
    if (std::optional<std::string> option = nextLineToken()) {
        if (caseCompare(*option, "-l") == 0) saveTic.fileAction = 2;
        else if (caseCompare(*option, "-c") == 0) saveTic.fileAction = 1;
        else return 2;  // an unknown option: nothing is stored
    }
    std::optional<std::string> path;
    // The code of readPathValue is passed through. The definition is stored whenever a path comes
    // back, even with a non-zero code.
    int code = readPathValue(directory, path);
    if (!path) return code;
    saveTic.pathName = *path;
    config.saveTic.push_back(std::move(saveTic));
    return code;
}

int handleReadOnlyStatement(const StatementValue& value, ConfigRecord& config) {
    return addMaskPair(value, config.readOnly);
}

int handleWriteOnlyStatement(const StatementValue& value, ConfigRecord& config) {
    return addMaskPair(value, config.writeOnly);
}

int handlePublicGroupStatement(const StatementValue& value, ConfigRecord& config) {
    // The duplicate test only looks at whether the list is empty. A first statement that left the
    // list empty does not block a second one.
    if (!config.publicGroups.empty()) {
        reportLineError("Duplicate parameter after %s!", keywordAsWritten().c_str());
        return 1;
    }
    return readGroupListValue(value, config.publicGroups);
}

int handleSendMailCmdStatement(const StatementValue& value, ConfigRecord& config) {
    if (config.sendMailCmd) {
        reportLineError("Duplicate parameter after %s!", keywordAsWritten().c_str());
        return 1;
    }
    return readStringValue(value, config.sendMailCmd);
}

int handleTossingExtStatement(const StatementValue& value, ConfigRecord& config) {
    // Without a value the extension becomes absent and the statement succeeds.
    if (!value) {
        config.tossingExt.reset();
        return 0;
    }
    return readQuotedStringValue(value, config.tossingExt);
}

int handleLogOwnerStatement(const StatementValue&, ConfigRecord&) { return 0; }

int handleAnnAreaTagStatement(const StatementValue& value, ConfigRecord& config) {
    // The area tag is a string value: a missing one gets the string kind's message.
    AnnounceDef announce;
    // A failed tag returns before the append, so no announcement is started.
    if (int code = readStringValue(value, announce.areaTag)) return code;
    config.announces.push_back(std::move(announce));
    return 0;
}

int handleAnnIncludeStatement(const StatementValue& value, ConfigRecord& config) {
    currentLinkTarget(config);
    return readGroupListValue(value, currentAnnounce(config).annInclude);
}

int handleAnnExcludeStatement(const StatementValue& value, ConfigRecord& config) {
    currentLinkTarget(config);
    return readGroupListValue(value, currentAnnounce(config).annExclude);
}

int handleAnnAddrToStatement(const StatementValue& value, ConfigRecord& config) {
    return readAnnounceAddress(value, currentAnnounce(config).annAddrTo);
}

int handleAnnAddrFromStatement(const StatementValue& value, ConfigRecord& config) {
    return readAnnounceAddress(value, currentAnnounce(config).annAddrFrom);
}
