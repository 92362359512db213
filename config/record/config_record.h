#pragma once
// The whole configuration of the mail suite. Arrays are vectors (their counts are their sizes);
// absent strings are empty optionals. Each field carries its initial value.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/record/address.h"
#include "config/record/archiver_defs.h"
#include "config/record/area_name_index.h"
#include "config/record/area_records.h"
#include "config/record/link_record.h"
#include "config/record/routing_records.h"

/// One configured nodelist: its base name, where its updates arrive, its zone and format.
struct NodelistDef {
    std::string name;                           ///< base name of the instances NAME.DDD
    std::optional<std::string> diffUpdateStem;  ///< directory part and base name of the nodediffs
    std::optional<std::string> fullUpdateStem;  ///< directory part and base name of the full lists
    int defaultZone = 0;                        ///< zone of the nodelist
    int format = 0;                             ///< 0 fts5000/standard, 1 points24, 2 points4d
};

/// One `savetic` statement: the area mask, the directory and the mode (-l 2, -c 1, none 0).
struct SaveTicDef {
    std::string fileAreaNameMask;
    std::string pathName;
    std::int32_t fileAction = 0;
};

/// One `execonfile` statement: its first word, its second word and the rest of the line.
struct ExecOnFileDef {
    std::string fileArea;
    std::string fileName;
    std::string command;
};

/// One `filelist` statement: its type (dir 0, global 1, dirlist 2) and the further words.
struct FileListDef {
    std::int32_t type = 0;
    std::vector<std::string> words;
};

/// One `readonly` or `writeonly` pair: a link address mask and an area name mask.
struct MaskPair {
    std::string linkMask;
    std::string areaMask;
};

/// One announcement definition, started by `annareatag` and filled by the `ann...` statements.
struct AnnounceDef {
    std::optional<std::string> areaTag;
    std::vector<std::string> annInclude;
    std::vector<std::string> annExclude;
    std::optional<std::string> annTo, annFrom, annSubj, annOrigin;
    Address annAddrTo, annAddrFrom;
    std::optional<std::string> annMessFlags;
    std::int32_t annFileOrigin = 0, annFileRFrom = 0;
};

/// The in-memory form of the configuration file; fields are named after their keywords.
struct ConfigRecord {
    // Identity and addresses.
    std::int32_t versionMajor = 0, versionMinor = 0;
    std::optional<std::string> name, location, sysop;
    std::vector<Address> addresses;
    std::vector<std::string> publicDirs;
    std::vector<LinkRecord> links;

    // Directories.
    std::optional<std::string> inbound, outbound, protInbound, listInbound, localInbound,
        tempInbound;
    std::optional<std::string> logFileDir;
    std::optional<std::string> dupeHistoryDir;
    std::optional<std::string> nodelistDir;
    std::optional<std::string> msgBaseDir;
    std::optional<std::string> magic;
    std::optional<std::string> areafixHelp, filefixHelp;
    std::optional<std::string> tempOutbound, ticOutbound;
    std::optional<std::string> tempDir;
    std::optional<std::string> fileAreaBaseDir, passFileAreaDir;
    std::optional<std::string> busyFileDir, semaDir, badFilesDir;

    // Logging and miscellaneous files.
    std::optional<std::string> logLevels;
    std::optional<std::string> screenLogLevels;
    std::optional<std::string> tossdPerlFile;
    std::optional<std::string> advStatisticsFile, newAreaRefuseFile;
    std::int32_t fileAreaCreatePerms = 0;
    std::optional<std::string> echoTossLog, statLog, importLog, lockFile;
    std::int32_t logPerm = -1;
    std::optional<std::string> intab, outtab;
    std::optional<std::string> syslogFacility;  ///< accepted as written; nothing here uses it

    // Areas.
    AreaRecord dupeArea, badArea;
    std::vector<AreaRecord> netmailAreas;
    std::vector<AreaRecord> echoAreas, localAreas;
    std::vector<FileAreaRecord> fileAreas;
    std::vector<BbsAreaRecord> bbsAreas;
    AreaRecord echoAreaDefaults;
    FileAreaRecord fileAreaDefaults;
    /// The areas by name: the echo and local areas in one index, the file areas in the other.
    /// Built by the duplicate check after loading; they go with the record.
    AreaNameIndex echoAreaIndex, fileAreaIndex;

    // Routing, archivers and carbon copies.
    std::vector<RouteRecord> routes;
    std::vector<PackDef> packs;
    std::vector<UnpackDef> unpacks;
    std::int32_t linkWithImportLog = 0;
    std::int32_t kludgeAreaNetmail = 0;
    std::vector<CarbonRule> carbons;
    std::int32_t carbonAndQuit = 0, carbonKeepSb = 0, carbonOut = 0, excludePassthroughCarbon = 0,
                 carbonExcludeFwdFrom = 0;
    std::vector<RemapRecord> remaps;

    // Area and file robots.
    std::int32_t areafixFromPkt = 0, areafixKillRequests = 0, areafixQueryReports = 0;
    std::int32_t areafixMsgSize = 0;
    std::int32_t areafixReportsAttr = 0x181;
    std::optional<std::string> areafixReportsFlags = "NPD";
    std::optional<std::string> areafixFromName, filefixFromName;
    std::int32_t forwardRequestTimeout = 0;
    std::int32_t killedRequestTimeout = 0;
    std::int32_t idlePassthruTimeout = 0;
    std::optional<std::string> areafixSplitStr;
    std::optional<std::string> areafixOrigin;
    std::optional<std::string> robotsArea;
    std::optional<std::string> areafixQueueFile;
    std::vector<std::string> publicGroups;
    std::optional<std::string> reportTo;
    std::vector<ExecOnFileDef> execOnFile;
    std::int32_t filefixKillRequests = 0;
    std::int32_t filefixReportsAttr = 0x181;
    std::optional<std::string> filefixReportsFlags = "NPD";
    std::optional<std::string> areafixNames;
    std::optional<std::string> filefixNames;

    // Tosser.
    std::int32_t logEchoToScreen = 0;
    std::int32_t separateBundles = 0, ignoreCapWord = 0, noProcessBundles = 0, disableTid = 0,
                 disablePid = 0;
    std::int32_t defArcmailSize = 0;
    std::optional<std::string> afterUnpack, beforePack, processPkt;
    std::int32_t dupeBaseType = 1;
    std::int32_t areasMaxDupeAge = 0;
    std::int32_t createAreasCase = 0, areasFileNameCase = 0;
    std::optional<std::string> tossingExt = "tos";
    std::vector<Address> addToSeen, ignoreSeen;
    std::optional<std::string> tearline;
    std::optional<std::string> origin;
    std::int32_t bundleNameStyle = 0;
    std::int32_t keepTrsMail = 0, keepTrsFiles = 0, createFwdNonPass = 0, autoPassive = 0;
    std::optional<std::string> netmailFlag, autoAreaCreateFlag, autoFileCreateFlag;
    std::int32_t minDiskFreeSpace = 0;
    std::int32_t advisoryLock = 0;
    std::int32_t packNetmailOnScan = 1;
    std::vector<std::string> uueEchoGroups;
    std::optional<std::string> sendMailCmd;
    std::optional<std::string> fidoUserList;
    std::optional<LinkRecord> linkDefaults;
    std::int32_t linkDefaultsOpen = 0;

    // File echoes.
    std::int32_t createDirs = 0, longDirNames = 0, splitDirs = 0, addDlc = 0,
                 fileSingleDescLine = 0, fileCheckDest = 0, originInAnnounce = 0;
    std::int32_t convertLongNames = 2, convertShortNames = 2;
    std::uint32_t fileDescPos = 0;
    std::int32_t dlcDigits = 0, maxTicLineLength = 0;
    std::optional<std::string> fileLDescString;
    std::vector<SaveTicDef> saveTic;
    std::vector<std::string> fileDescNames;
    std::vector<FileListDef> fileLists;
    std::optional<std::string> reqIdxDir, fileBoxesDir, announceSpool, rulesDir, seqDir;
    std::vector<MaskPair> readOnly, writeOnly;
    std::optional<std::string> notValidFileNameChars;
    std::int32_t seqOutrun = 0;
    std::vector<AnnounceDef> announces;

    // Nodelists.
    std::vector<NodelistDef> nodelists;
};

/// Resets `config` to a new record with the initial values of every field.
inline void initConfigRecord(ConfigRecord& config) { config = ConfigRecord{}; }
