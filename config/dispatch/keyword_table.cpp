/*
 * Holds the configuration's keyword table, one row per statement name, and finds a row by its
 * lowercase name. A row gives the name, its id, the kind of its value, the scope whose record
 * holds its setting, and the handler that reads the value. A null handler makes the name known but
 * reported as unrecognized. On its first call, findKeyword checks that the names rise strictly and
 * warns on standard error when they do not. From then on it searches by halving when they rise,
 * and walks every row when they do not.
 */
#include "config/dispatch/keyword_table.h"

#include <cstdio>
#include <cstring>

#include "config/handlers/archiver_statements.h"
#include "config/handlers/area_statements.h"
#include "config/handlers/carbon_actions.h"
#include "config/handlers/carbon_conditions.h"
#include "config/handlers/file_area_statements.h"
#include "config/handlers/global_statements.h"
#include "config/handlers/link_statements.h"
#include "config/handlers/nodelist_statements.h"
#include "config/handlers/remap_statement.h"
#include "config/handlers/route_statements.h"
#include "config/statements/reader_binding.h"
#include "config/values/address_values.h"
#include "config/values/enum_values.h"
#include "config/values/list_values.h"
#include "config/values/number_values.h"
#include "config/values/text_values.h"

namespace {

// Ids: 0-134 global settings, 135-209 links, 210-219 areas, 220-224 nodelists, 225-227 archivers,
// 228-251 carbon copy and routing, 252-262 names without a handler. A row binds a value reader
// to a field (reader_binding.h) or names a handler with rules of its own; a null handler makes
// the statement unrecognized.
constexpr KeywordEntry kKeywords[] = {
    {"accessgrp", 135, ValueKind::GroupList, Scope::Link, onLink<readGroupListValue, &LinkRecord::accessGrp>},
    {"adddlc", 0, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::addDlc>},
    {"address", 1, ValueKind::Address, Scope::Global, handleAddressStatement},
    {"addtoseen", 2, ValueKind::SeenByList, Scope::Global, onGlobal<readSeenByListValue, &ConfigRecord::addToSeen>},
    {"advancedareafix", 136, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::advancedAreafix>},
    {"advisorylock", 3, ValueKind::Decimal, Scope::Global, onGlobal<readDecimalValue, &ConfigRecord::advisoryLock>},
    {"advstatisticsfile", 4, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::advStatisticsFile>},
    {"afterunpack", 5, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::afterUnpack>},
    {"aka", 137, ValueKind::OwnRules, Scope::Link, handleAkaStatement},
    {"allowemptypktpwd", 138, ValueKind::Enumeration, Scope::Link, onLink<readEmptyPktPwdValue, &LinkRecord::allowEmptyPktPwd>},
    {"allowpktaddrdiffer", 139, ValueKind::Enumeration, Scope::Link, onLink<readPktAddrDifferValue, &LinkRecord::allowPktAddrDiffer>},
    {"annaddrfrom", 6, ValueKind::Address, Scope::Announcement, onAnnouncement<readAddressValue, &AnnounceDef::annAddrFrom>},
    {"annaddrto", 7, ValueKind::Address, Scope::Announcement, onAnnouncement<readAddressValue, &AnnounceDef::annAddrTo>},
    {"annareatag", 8, ValueKind::String, Scope::Global, handleAnnAreaTagStatement},
    {"annexclude", 9, ValueKind::GroupList, Scope::LinkThenAnnouncement, onAnnouncement<readGroupListValue, &AnnounceDef::annExclude>},
    {"annfileorigin", 10, ValueKind::Boolean, Scope::Announcement, onAnnouncement<readBooleanValue, &AnnounceDef::annFileOrigin>},
    {"annfilerfrom", 11, ValueKind::Boolean, Scope::Announcement, onAnnouncement<readBooleanValue, &AnnounceDef::annFileRFrom>},
    {"annfrom", 12, ValueKind::String, Scope::Announcement, onAnnouncement<readStringValue, &AnnounceDef::annFrom>},
    {"anninclude", 13, ValueKind::GroupList, Scope::LinkThenAnnouncement, onAnnouncement<readGroupListValue, &AnnounceDef::annInclude>},
    {"annmessflags", 14, ValueKind::String, Scope::Announcement, onAnnouncement<readStringValue, &AnnounceDef::annMessFlags>},
    {"annorigin", 15, ValueKind::String, Scope::Announcement, onAnnouncement<readStringValue, &AnnounceDef::annOrigin>},
    {"announcespool", 16, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::announceSpool>},
    {"annsubj", 17, ValueKind::String, Scope::Announcement, onAnnouncement<readStringValue, &AnnounceDef::annSubj>},
    {"annto", 18, ValueKind::String, Scope::Announcement, onAnnouncement<readStringValue, &AnnounceDef::annTo>},
    {"arcmailsize", 140, ValueKind::Decimal, Scope::Link, onLink<readDecimalValue, &LinkRecord::arcmailSize>},
    {"arcnetmail", 141, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::arcNetmail>},
    {"areafix", 142, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::areafix>},
    {"areafixecholimit", 143, ValueKind::Decimal, Scope::Link, onLink<readDecimalValue, &LinkRecord::areafixEchoLimit>},
    {"areafixfromname", 19, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::areafixFromName>},
    {"areafixfrompkt", 20, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::areafixFromPkt>},
    {"areafixhelp", 21, ValueKind::File, Scope::Global, onGlobal<readFileValue, &ConfigRecord::areafixHelp>},
    {"areafixkillrequests", 22, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::areafixKillRequests>},
    {"areafixmsgsize", 23, ValueKind::Decimal, Scope::Global, onGlobal<readDecimalValue, &ConfigRecord::areafixMsgSize>},
    {"areafixnames", 24, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::areafixNames>},
    {"areafixorigin", 25, ValueKind::QuotedString, Scope::Global, onGlobal<readQuotedStringValue, &ConfigRecord::areafixOrigin>},
    {"areafixpwd", 144, ValueKind::OwnRules, Scope::Link, handleOnePasswordStatement<&LinkRecord::areafixPwd>},
    {"areafixqueryreports", 26, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::areafixQueryReports>},
    {"areafixqueuefile", 27, ValueKind::File, Scope::Global, onGlobal<readFileValue, &ConfigRecord::areafixQueueFile>},
    {"areafixreportsattr", 28, ValueKind::AttributeFlags, Scope::Global, onGlobal<readAttributeFlagsValue, &ConfigRecord::areafixReportsAttr, &ConfigRecord::areafixReportsFlags>},
    {"areafixsplitstr", 29, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::areafixSplitStr>},
    {"areasfilenamecase", 30, ValueKind::Enumeration, Scope::Global, onGlobal<readAreaCaseValue, &ConfigRecord::areasFileNameCase>},
    {"areasmaxdupeage", 31, ValueKind::Decimal, Scope::Global, onGlobal<readDecimalValue, &ConfigRecord::areasMaxDupeAge>},
    {"autoareacreate", 145, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::autoAreaCreate>},
    {"autoareacreatedefaults", 146, ValueKind::String, Scope::Link, onLink<readStringValue, &LinkRecord::autoAreaCreateDefaults>},
    {"autoareacreatefile", 147, ValueKind::File, Scope::Link, onLink<readFileValue, &LinkRecord::autoAreaCreateFile>},
    {"autoareacreateflag", 32, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::autoAreaCreateFlag>},
    {"autoareacreatesubdirs", 148, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::autoAreaCreateSubdirs>},
    {"autofilecreate", 149, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::autoFileCreate>},
    {"autofilecreatedefaults", 150, ValueKind::String, Scope::Link, onLink<readStringValue, &LinkRecord::autoFileCreateDefaults>},
    {"autofilecreatefile", 151, ValueKind::File, Scope::Link, onLink<readFileValue, &LinkRecord::autoFileCreateFile>},
    {"autofilecreateflag", 33, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::autoFileCreateFlag>},
    {"autofilecreatesubdirs", 152, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::autoFileCreateSubdirs>},
    {"autopassive", 34, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::autoPassive>},
    {"autopause", 153, ValueKind::OwnRules, Scope::Link, handleAutoPauseStatement},
    {"availlist", 154, ValueKind::Enumeration, Scope::Link, onLink<readAvailListValue, &LinkRecord::availList>},
    {"badarea", 210, ValueKind::OwnRules, Scope::Global, handleBadAreaStatement},
    {"badfilesdir", 35, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::badFilesDir>},
    {"bbsarea", 211, ValueKind::OwnRules, Scope::Global, handleBbsAreaStatement},
    {"bbspwd", 155, ValueKind::OwnRules, Scope::Link, handleOnePasswordStatement<&LinkRecord::bbsPwd>},
    {"beforepack", 36, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::beforePack>},
    {"bundlenamestyle", 37, ValueKind::Enumeration, Scope::Global, onGlobal<readBundleNameStyleValue, &ConfigRecord::bundleNameStyle>},
    {"busyfiledir", 38, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::busyFileDir>},
    {"carbonaddr", 228, ValueKind::OwnRules, Scope::Global, handleCarbonConditionStatement<kCarbonAddr>},
    {"carbonandquit", 229, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::carbonAndQuit>},
    {"carboncopy", 230, ValueKind::OwnRules, Scope::Global, handleCarbonAreaStatement<kCarbonCopy>},
    {"carbondelete", 231, ValueKind::OwnRules, Scope::Global, handleCarbonDeleteStatement},
    {"carbonexcludefwdfrom", 232, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::carbonExcludeFwdFrom>},
    {"carbonextern", 233, ValueKind::OwnRules, Scope::Global, handleCarbonExternStatement<false>},
    {"carbonfrom", 234, ValueKind::OwnRules, Scope::Global, handleCarbonConditionStatement<kCarbonFrom>},
    {"carbonfromarea", 235, ValueKind::OwnRules, Scope::Global, handleCarbonConditionStatement<kCarbonFromArea>},
    {"carbongroups", 236, ValueKind::OwnRules, Scope::Global, handleCarbonConditionStatement<kCarbonGroups>},
    {"carbonkeepsb", 237, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::carbonKeepSb>},
    {"carbonkludge", 238, ValueKind::OwnRules, Scope::Global, handleCarbonConditionStatement<kCarbonKludge>},
    {"carbonmove", 239, ValueKind::OwnRules, Scope::Global, handleCarbonAreaStatement<kCarbonMove>},
    {"carbonout", 240, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::carbonOut>},
    {"carbonreason", 241, ValueKind::OwnRules, Scope::Global, handleCarbonReasonStatement},
    {"carbonrule", 242, ValueKind::OwnRules, Scope::Global, handleCarbonRuleStatement},
    {"carbonsubj", 243, ValueKind::OwnRules, Scope::Global, handleCarbonConditionStatement<kCarbonSubj>},
    {"carbontext", 244, ValueKind::OwnRules, Scope::Global, handleCarbonConditionStatement<kCarbonText>},
    {"carbonto", 245, ValueKind::OwnRules, Scope::Global, handleCarbonConditionStatement<kCarbonTo>},
    {"convertlongnames", 39, ValueKind::Enumeration, Scope::Global, onGlobal<readCaseConversionValue, &ConfigRecord::convertLongNames>},
    {"convertshortnames", 40, ValueKind::Enumeration, Scope::Global, onGlobal<readCaseConversionValue, &ConfigRecord::convertShortNames>},
    {"createareascase", 41, ValueKind::Enumeration, Scope::Global, onGlobal<readAreaCaseValue, &ConfigRecord::createAreasCase>},
    {"createdirs", 42, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::createDirs>},
    {"createfwdnonpass", 43, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::createFwdNonPass>},
    {"defarcmailsize", 44, ValueKind::Decimal, Scope::Global, onGlobal<readDecimalValue, &ConfigRecord::defArcmailSize>},
    {"defaultzone", 220, ValueKind::OwnRules, Scope::Nodelist, handleDefaultZoneStatement},
    {"delnotreceivedtic", 156, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::delNotReceivedTic>},
    {"denyfwdfile", 157, ValueKind::File, Scope::Link, onLink<readFileValue, &LinkRecord::denyFwdFile>},
    {"denyfwdmask", 158, ValueKind::GroupList, Scope::Link, onLink<readGroupListValue, &LinkRecord::denyFwdMask>},
    {"denyfwdreqaccess", 159, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::denyFwdReqAccess>},
    {"denyuncondfwdreqaccess", 160, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::denyUncondFwdReqAccess>},
    {"diffupdate", 221, ValueKind::String, Scope::Nodelist, onNodelist<readStringValue, &NodelistDef::diffUpdateStem>},
    {"disablepid", 45, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::disablePid>},
    {"disabletid", 46, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::disableTid>},
    {"dlcdigits", 47, ValueKind::Decimal, Scope::Global, onGlobal<readDecimalValue, &ConfigRecord::dlcDigits>},
    {"dupearea", 212, ValueKind::OwnRules, Scope::Global, handleDupeAreaStatement},
    {"dupebasetype", 48, ValueKind::Enumeration, Scope::Global, onGlobal<readDupeBaseTypeValue, &ConfigRecord::dupeBaseType, &ConfigRecord::areasMaxDupeAge>},
    {"dupehistorydir", 49, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::dupeHistoryDir>},
    {"echoarea", 213, ValueKind::OwnRules, Scope::Global, handleEchoAreaStatement},
    {"echoareadefaults", 214, ValueKind::OwnRules, Scope::Global, handleEchoAreaDefaultsStatement},
    {"echomailflavour", 161, ValueKind::Enumeration, Scope::Link, onLink<readEchomailFlavourValue, &LinkRecord::echoMailFlavour>},
    {"echotosslog", 50, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::echoTossLog>},
    {"email", 162, ValueKind::String, Scope::Link, onLink<readStringValue, &LinkRecord::email>},
    {"emailencoding", 163, ValueKind::Enumeration, Scope::Link, onLink<readEmailEncodingValue, &LinkRecord::emailEncoding>},
    {"emailfrom", 164, ValueKind::String, Scope::Link, onLink<readStringValue, &LinkRecord::emailFrom>},
    {"emailsubj", 165, ValueKind::String, Scope::Link, onLink<readStringValue, &LinkRecord::emailSubj>},
    {"excludepassthroughcarbon", 246, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::excludePassthroughCarbon>},
    {"execonfile", 51, ValueKind::OwnRules, Scope::Global, handleExecOnFileStatement},
    {"export", 166, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::export_>},
    {"fidouserlist", 52, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::fidoUserList>},
    {"filearclist", 252, ValueKind::None, Scope::Global, nullptr},
    {"filearea", 215, ValueKind::OwnRules, Scope::Global, handleFileAreaStatement},
    {"fileareabasedir", 53, ValueKind::PassthroughPath, Scope::Global, onGlobal<readPassthroughPathValue, &ConfigRecord::fileAreaBaseDir>},
    {"fileareacreateperms", 54, ValueKind::Mode, Scope::Global, onGlobal<readModeValue, &ConfigRecord::fileAreaCreatePerms>},
    {"fileareadefaults", 216, ValueKind::OwnRules, Scope::Global, handleFileAreaDefaultsStatement},
    {"fileareaslog", 253, ValueKind::None, Scope::Global, nullptr},
    {"filebox", 167, ValueKind::BoxPath, Scope::Link, onLink<readBoxPathValue, &LinkRecord::fileBox>},
    {"fileboxalways", 168, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::fileBoxAlways>},
    {"fileboxesdir", 55, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::fileBoxesDir>},
    {"filecheckdest", 56, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::fileCheckDest>},
    {"filedescname", 57, ValueKind::String, Scope::Global, onGlobal<addStringValue, &ConfigRecord::fileDescNames>},
    {"filedescpos", 58, ValueKind::Count, Scope::Global, onGlobal<readCountValue, &ConfigRecord::fileDescPos>},
    {"filedirumask", 254, ValueKind::None, Scope::Global, nullptr},
    {"filedupelist", 255, ValueKind::None, Scope::Global, nullptr},
    {"fileechoflavour", 169, ValueKind::Enumeration, Scope::Link, onLink<readFileechoFlavourValue, &LinkRecord::fileEchoFlavour>},
    {"filefileumask", 256, ValueKind::None, Scope::Global, nullptr},
    {"filefix", 170, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::filefix>},
    {"filefixecholimit", 171, ValueKind::Decimal, Scope::Link, onLink<readDecimalValue, &LinkRecord::filefixEchoLimit>},
    {"filefixfromname", 59, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::filefixFromName>},
    {"filefixfsc87subset", 172, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::filefixFsc87Subset>},
    {"filefixhelp", 60, ValueKind::File, Scope::Global, onGlobal<readFileValue, &ConfigRecord::filefixHelp>},
    {"filefixkillrequests", 61, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::filefixKillRequests>},
    {"filefixnames", 62, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::filefixNames>},
    {"filefixpwd", 173, ValueKind::OwnRules, Scope::Link, handleOnePasswordStatement<&LinkRecord::filefixPwd>},
    {"filefixreportsattr", 63, ValueKind::AttributeFlags, Scope::Global, onGlobal<readAttributeFlagsValue, &ConfigRecord::filefixReportsAttr, &ConfigRecord::filefixReportsFlags>},
    {"fileldescstring", 64, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::fileLDescString>},
    {"filelist", 65, ValueKind::OwnRules, Scope::Global, handleFileListStatement},
    {"filelocalpwd", 257, ValueKind::None, Scope::Global, nullptr},
    {"filemaxdupeage", 258, ValueKind::None, Scope::Global, nullptr},
    {"filenewareaslog", 259, ValueKind::None, Scope::Global, nullptr},
    {"filepasslist", 260, ValueKind::None, Scope::Global, nullptr},
    {"filesingledescline", 66, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::fileSingleDescLine>},
    {"forwardareapriority", 174, ValueKind::Count, Scope::Link, onLink<readCountValue, &LinkRecord::forwardAreaPriority>},
    {"forwardfilepriority", 175, ValueKind::Count, Scope::Link, onLink<readCountValue, &LinkRecord::forwardFilePriority>},
    {"forwardfilerequestfile", 176, ValueKind::File, Scope::Link, onLink<readFileValue, &LinkRecord::forwardFileRequestFile>},
    {"forwardfilerequests", 177, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::forwardFileRequests>},
    {"forwardpkts", 178, ValueKind::Enumeration, Scope::Link, onLink<readForwardPktsValue, &LinkRecord::forwardPkts>},
    {"forwardrequestfile", 179, ValueKind::File, Scope::Link, onLink<readFileValue, &LinkRecord::forwardRequestFile>},
    {"forwardrequestmask", 180, ValueKind::GroupList, Scope::Link, onLink<readGroupListValue, &LinkRecord::forwardRequestMask>},
    {"forwardrequests", 181, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::forwardRequests>},
    {"forwardrequesttimeout", 67, ValueKind::Decimal, Scope::Global, onGlobal<readDecimalValue, &ConfigRecord::forwardRequestTimeout>},
    {"fullupdate", 222, ValueKind::String, Scope::Nodelist, onNodelist<readStringValue, &NodelistDef::fullUpdateStem>},
    {"handle", 182, ValueKind::OwnRules, Scope::Link, handleHandleStatement},
    {"idlepassthrutimeout", 68, ValueKind::Decimal, Scope::Global, onGlobal<readDecimalValue, &ConfigRecord::idlePassthruTimeout>},
    {"ignorecapword", 69, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::ignoreCapWord>},
    {"ignoreseen", 70, ValueKind::SeenByList, Scope::Global, onGlobal<readSeenByListValue, &ConfigRecord::ignoreSeen>},
    {"import", 183, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::import>},
    {"importlog", 71, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::importLog>},
    {"inbound", 72, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::inbound>},
    {"intab", 73, ValueKind::File, Scope::Global, onGlobal<readFileValue, &ConfigRecord::intab>},
    {"keeptrsfiles", 74, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::keepTrsFiles>},
    {"keeptrsmail", 75, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::keepTrsMail>},
    {"killedrequesttimeout", 76, ValueKind::Decimal, Scope::Global, onGlobal<readDecimalValue, &ConfigRecord::killedRequestTimeout>},
    {"kludgeareanetmail", 77, ValueKind::Enumeration, Scope::Global, onGlobal<readAreaKludgeValue, &ConfigRecord::kludgeAreaNetmail>},
    {"level", 184, ValueKind::Decimal, Scope::Link, onLink<readDecimalValue, &LinkRecord::level>},
    {"link", 185, ValueKind::OwnRules, Scope::Global, handleLinkStatement},
    {"linkbundlenamestyle", 186, ValueKind::Enumeration, Scope::Link, onLink<readBundleNameStyleValue, &LinkRecord::linkBundleNameStyle>},
    {"linkdefaults", 187, ValueKind::OwnRules, Scope::Global, handleLinkDefaultsStatement},
    {"linkfilebasedir", 188, ValueKind::PassthroughPath, Scope::Link, onLink<readPassthroughPathValue, &LinkRecord::fileBaseDir>},
    {"linkgrp", 189, ValueKind::String, Scope::Link, handleLinkGrpStatement},
    {"linkmsgbasedir", 190, ValueKind::MsgBasePath, Scope::Link, onLink<readMsgBasePathValue, &LinkRecord::msgBaseDir>},
    {"linkwithimportlog", 78, ValueKind::Enumeration, Scope::Global, onGlobal<readImportLogLinkValue, &ConfigRecord::linkWithImportLog>},
    {"listinbound", 79, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::listInbound>},
    {"localarea", 217, ValueKind::OwnRules, Scope::Global, handleLocalAreaStatement},
    {"localinbound", 80, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::localInbound>},
    {"location", 81, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::location>},
    {"lockfile", 82, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::lockFile>},
    {"logechotoscreen", 83, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::logEchoToScreen>},
    {"logfiledir", 84, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::logFileDir>},
    {"loglevels", 85, ValueKind::LogLevels, Scope::Global, onGlobal<readLogLevelsValue, &ConfigRecord::logLevels>},
    {"logowner", 86, ValueKind::Ignored, Scope::Global, handleLogOwnerStatement},
    {"logperm", 87, ValueKind::Octal, Scope::Global, onGlobal<readOctalValue, &ConfigRecord::logPerm>},
    {"longdirnames", 88, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::longDirNames>},
    {"longnamelist", 261, ValueKind::None, Scope::Global, nullptr},
    {"magic", 89, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::magic>},
    {"mandatory", 191, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::mandatory>},
    {"manual", 192, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::manual>},
    {"maxticlinelength", 90, ValueKind::Decimal, Scope::Global, onGlobal<readDecimalValue, &ConfigRecord::maxTicLineLength>},
    {"maxunpackednetmail", 193, ValueKind::Decimal, Scope::Link, onLink<readDecimalValue, &LinkRecord::maxUnpackedNetmail>},
    {"mindiskfreespace", 91, ValueKind::Decimal, Scope::Global, onGlobal<readDecimalValue, &ConfigRecord::minDiskFreeSpace>},
    {"msgbasedir", 92, ValueKind::MsgBasePath, Scope::Global, onGlobal<readMsgBasePathValue, &ConfigRecord::msgBaseDir>},
    {"name", 93, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::name>},
    {"netarea", 218, ValueKind::OwnRules, Scope::Global, handleNetmailAreaStatement},
    {"netmailarea", 219, ValueKind::OwnRules, Scope::Global, handleNetmailAreaStatement},
    {"netmailextern", 247, ValueKind::OwnRules, Scope::Global, handleCarbonExternStatement<true>},
    {"netmailflag", 94, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::netmailFlag>},
    {"newarearefusefile", 95, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::newAreaRefuseFile>},
    {"nodelist", 223, ValueKind::OwnRules, Scope::Global, handleNodelistStatement},
    {"nodelistdir", 96, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::nodelistDir>},
    {"nodelistformat", 224, ValueKind::OwnRules, Scope::Nodelist, handleNodelistFormatStatement},
    {"noprocessbundles", 97, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::noProcessBundles>},
    {"norules", 194, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::noRules>},
    {"notic", 195, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::noTic>},
    {"notvalidfilenamechars", 98, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::notValidFileNameChars>},
    {"optgrp", 196, ValueKind::GroupList, Scope::Link, onLink<readGroupListValue, &LinkRecord::optGrp>},
    {"origin", 99, ValueKind::QuotedString, Scope::Global, onGlobal<readQuotedStringValue, &ConfigRecord::origin>},
    {"origininannounce", 100, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::originInAnnounce>},
    {"ouraka", 197, ValueKind::OwnRules, Scope::Link, handleOurAkaStatement},
    {"outbound", 101, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::outbound>},
    {"outtab", 102, ValueKind::File, Scope::Global, onGlobal<readFileValue, &ConfigRecord::outtab>},
    {"pack", 225, ValueKind::OwnRules, Scope::Global, handlePackStatement},
    {"packaka", 198, ValueKind::OwnRules, Scope::Link, handlePackAkaStatement},
    {"packer", 226, ValueKind::OwnRules, Scope::Link, handlePackerStatement},
    {"packnetmail", 199, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::packNetmail>},
    {"packnetmailonscan", 103, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::packNetmailOnScan>},
    {"passfileareadir", 104, ValueKind::PassthroughPath, Scope::Global, onGlobal<readPassthroughPathValue, &ConfigRecord::passFileAreaDir>},
    {"password", 200, ValueKind::OwnRules, Scope::Link, handlePasswordStatement},
    {"pause", 201, ValueKind::Enumeration, Scope::Link, onLink<readPauseValue, &LinkRecord::pause>},
    {"pktpwd", 202, ValueKind::OwnRules, Scope::Link, handleOnePasswordStatement<&LinkRecord::pktPwd>},
    {"pktsize", 203, ValueKind::Decimal, Scope::Link, onLink<readDecimalValue, &LinkRecord::pktSize>},
    {"processpkt", 105, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::processPkt>},
    {"protinbound", 106, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::protInbound>},
    {"public", 107, ValueKind::PathList, Scope::Global, onGlobal<addPathListValue, &ConfigRecord::publicDirs>},
    {"publicgroup", 108, ValueKind::GroupList, Scope::Global, handlePublicGroupStatement},
    {"readonly", 109, ValueKind::OwnRules, Scope::Global, handleReadOnlyStatement},
    {"reducedseenby", 204, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::reducedSeenBy>},
    {"remap", 248, ValueKind::OwnRules, Scope::Global, handleRemapStatement},
    {"remotefilerobotname", 205, ValueKind::String, Scope::Link, onLink<readStringValue, &LinkRecord::remoteFileRobotName>},
    {"remoterobotname", 206, ValueKind::String, Scope::Link, onLink<readStringValue, &LinkRecord::remoteRobotName>},
    {"reportto", 110, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::reportTo>},
    {"reqidxdir", 111, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::reqIdxDir>},
    {"robotsarea", 112, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::robotsArea>},
    {"route", 249, ValueKind::OwnRules, Scope::Global, handleRouteStatement<kRouteAll>},
    {"routefile", 250, ValueKind::OwnRules, Scope::Global, handleRouteStatement<kRouteFile>},
    {"routemail", 251, ValueKind::OwnRules, Scope::Global, handleRouteStatement<kRouteMail>},
    {"rulesdir", 113, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::rulesDir>},
    {"savetic", 114, ValueKind::OwnRules, Scope::Global, handleSaveTicStatement},
    {"screenloglevels", 115, ValueKind::LogLevels, Scope::Global, onGlobal<readLogLevelsValue, &ConfigRecord::screenLogLevels>},
    {"semadir", 116, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::semaDir>},
    {"sendmailcmd", 117, ValueKind::String, Scope::Global, handleSendMailCmdStatement},
    {"separatebundles", 118, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::separateBundles>},
    {"seqdir", 119, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::seqDir>},
    {"seqoutrun", 120, ValueKind::Duration, Scope::Global, onGlobal<readDurationValue, &ConfigRecord::seqOutrun>},
    {"sessionpwd", 207, ValueKind::OwnRules, Scope::Link, handleOnePasswordStatement<&LinkRecord::sessionPwd>},
    {"setconsoletitle", 262, ValueKind::None, Scope::Global, nullptr},
    {"splitdirs", 121, ValueKind::Boolean, Scope::Global, onGlobal<readBooleanValue, &ConfigRecord::splitDirs>},
    {"statlog", 122, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::statLog>},
    {"syslogfacility", 123, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::syslogFacility>},
    {"sysop", 124, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::sysop>},
    {"tearline", 125, ValueKind::String, Scope::Global, onGlobal<readStringValue, &ConfigRecord::tearline>},
    {"tempdir", 126, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::tempDir>},
    {"tempinbound", 127, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::tempInbound>},
    {"tempoutbound", 128, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::tempOutbound>},
    {"tickerpacktobox", 208, ValueKind::Boolean, Scope::Link, onLink<readBooleanValue, &LinkRecord::tickerPackToBox>},
    {"ticoutbound", 129, ValueKind::Path, Scope::Global, onGlobal<readPathValue, &ConfigRecord::ticOutbound>},
    {"ticpwd", 209, ValueKind::OwnRules, Scope::Link, handleOnePasswordStatement<&LinkRecord::ticPwd>},
    {"tossdperlfile", 130, ValueKind::File, Scope::Global, onGlobal<readFileValue, &ConfigRecord::tossdPerlFile>},
    {"tossingext", 131, ValueKind::QuotedString, Scope::Global, handleTossingExtStatement},
    {"unpack", 227, ValueKind::OwnRules, Scope::Global, handleUnpackStatement},
    {"uueechogroup", 132, ValueKind::String, Scope::Global, onGlobal<addStringValue, &ConfigRecord::uueEchoGroups>},
    {"version", 133, ValueKind::Version, Scope::Global, onGlobal<readVersionValue, &ConfigRecord::versionMajor, &ConfigRecord::versionMinor>},
    {"writeonly", 134, ValueKind::OwnRules, Scope::Global, handleWriteOnlyStatement},
};

// Fixes the table at 263 rows, the count of ids 0 to 262 in the ranges listed above it; adding or
// removing a row stops the build until this count changes with it. Rows are ordered by name, not
// by id, so an id is not a row index: the first row, accessgrp, carries id 135. Two names may
// share one handler and differ only in id, as netarea (218) and netmailarea (219) do. A binder may
// also fill two fields from one value, as version fills versionMajor and versionMinor.
static_assert(std::size(kKeywords) == 263);

// Part of the output format, its line break included: keep it as it is.
constexpr char kTableOutOfOrderWarning[] =
    "Warning: Token array is not bsearchable. This will result in a performance\npenalty. The "
    "offending token is: %s\n";

}  // namespace

// The span covers the static array, which lives as long as the program, so a holder such as a
// KeywordIndex, which needs its table to outlive it, never keeps a dangling view. In the rows
// above, onGlobal binds ConfigRecord members, onLink binds LinkRecord members, onNodelist binds
// NodelistDef members and onAnnouncement binds AnnounceDef members. The two LinkThenAnnouncement
// rows, annexclude and anninclude, bind AnnounceDef members too.
std::span<const KeywordEntry> keywordTable() { return kKeywords; }

// True when each name is byte-wise greater than the one before it, which is the order the halving
// search in lookupKeyword relies on. strcmp compares bytes as unsigned char, as
// string_view::compare does through char_traits<char>, so the check and the search agree on the
// order even for bytes above 127.
bool checkKeywordOrder(std::span<const KeywordEntry> table) {
    // The loop starts at the second row, so an empty table, or one with a single row, passes and
    // is searched by halving.
    for (std::size_t i = 1; i < table.size(); ++i) {
        // Using >= 0 rather than > 0 also rejects two equal neighbours. Were link listed twice,
        // the table would count as out of order, and the row-by-row walk would then return the
        // first of the two.
        if (std::strcmp(table[i - 1].name, table[i].name) >= 0) {
            // The warning names the later row of the first pair found out of order: with annto
            // written before annsubj, it names annsubj. Only that pair is reported, since the
            // check returns at once.
            std::fprintf(stderr, kTableOutOfOrderWarning, table[i].name);
            // One bad pair is enough: lookupKeyword is then told that the table is not searchable
            // and falls back to the walk, which finds every name whatever the order.
            return false;
        }
    }
    // Reached only when every neighbouring pair rises, which is the only case in which findKeyword
    // lets lookupKeyword use the halving search.
    return true;
}

// Finds the row whose name equals lowerName exactly, byte for byte. No case is folded here, so a
// caller must lower the word first, as dispatchConfigLine does with strLower; an uppercase letter
// in lowerName never matches. searchable must be true only for a table that checkKeywordOrder
// accepted. On an unordered table the halving search can step past a name that is there and return
// nullptr.
const KeywordEntry* lookupKeyword(std::span<const KeywordEntry> table, bool searchable,
                                  std::string_view lowerName) {
    // The walk tests every row in table order, so its cost grows with the table: 263 comparisons
    // for an absent name.
    if (!searchable) {
        // The view is compared with the whole C string of the row, so only a full match counts:
        // link finds link, not linkgrp or linkdefaults.
        for (const KeywordEntry& entry : table)
            if (lowerName == entry.name) return &entry;
        // No row matched; this includes the empty name, since no row above has an empty name.
        return nullptr;
    }
    // low and high bound the half-open range of rows still possible. high starts at the size, so
    // an empty table never enters the loop and returns nullptr.
    std::size_t low = 0, high = table.size();
    while (low < high) {
        // Taking half the distance from low cannot pass the size_t range, as low + high could, and
        // the middle always lies inside [low, high). For the first step, low 0 and high 263 give
        // middle 131.
        std::size_t middle = low + (high - low) / 2;
        // compare orders by bytes, the same order that checkKeywordOrder verified, so each halving
        // keeps the side where the name would be.
        int order = lowerName.compare(table[middle].name);
        // An exact match returns the row at once; with the names strictly rising, no second row
        // can carry the same name.
        if (order == 0) return &table[middle];
        // A name before the middle row can only lie below it, so high drops to middle and excludes
        // that row; a later name lies above it, so low moves past it. The range shrinks by at
        // least one row each step, so the loop ends, after at most nine steps for 263 rows.
        if (order < 0) high = middle;
        else low = middle + 1;
    }
    // The range is empty, so no row has this name; this covers any word longer than every name,
    // and the empty word.
    return nullptr;
}

// The lookup used by dispatchConfigLine. It always searches the table that keywordTable returns,
// with the order decided once for the whole process.
const KeywordEntry* findKeyword(std::string_view lowerName) {
    // A function-local static is initialized once, on the first call, and C++ runs that
    // initialization only once even when first calls come from several threads. So the order is
    // checked, and any warning printed, at most once per process, and every later call reuses the
    // answer.
    static const bool searchable = checkKeywordOrder(keywordTable());
    // Returns nullptr for any name that is not in the table. Rows with a null handler are still
    // returned, and the caller tells those apart.
    return lookupKeyword(keywordTable(), searchable, lowerName);
}
