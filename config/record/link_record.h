#pragma once
// One link of the mail network and everything the configuration says about it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/record/address.h"

/// A link (another system this one exchanges mail and files with), in statement field order.
/// Integers are 32-bit; texts are absent until a statement gives them.
struct LinkRecord {
    Address aka;
    std::optional<std::size_t> ourAka;  ///< index into ConfigRecord::addresses; none when unset
    Address packAka;
    std::optional<std::string> name;
    std::optional<std::string> pwd;
    std::optional<std::string> pktPwd, ticPwd, areafixPwd, filefixPwd, bbsPwd, sessionPwd;
    std::optional<std::string> handle;
    std::optional<std::string> email, emailFrom, emailSubj;
    std::int32_t emailEncoding = 0;
    std::int32_t autoAreaCreate = 0, autoFileCreate = 0;
    std::int32_t areafix = 0, filefix = 0;
    std::int32_t filefixFsc87Subset = 0;
    std::int32_t forwardRequests = 0, forwardFileRequests = 0;
    std::int32_t denyFwdReqAccess = 0, denyUncondFwdReqAccess = 0;
    std::int32_t allowEmptyPktPwd = 0;
    std::int32_t allowPktAddrDiffer = 0;
    std::int32_t forwardPkts = 0;
    std::optional<std::size_t> packer;  ///< index into ConfigRecord::packs; none when unset
    std::int32_t echoMailFlavour = 0, fileEchoFlavour = 0;
    std::optional<std::string> linkGrp;
    std::vector<std::string> accessGrp;
    std::optional<std::string> autoAreaCreateFile, autoFileCreateFile;
    std::optional<std::string> autoAreaCreateDefaults, autoFileCreateDefaults;
    std::optional<std::string> forwardRequestFile, denyFwdFile, forwardFileRequestFile;
    std::uint32_t forwardAreaPriority = 0, forwardFilePriority = 0;  ///< counts: never negative
    std::optional<std::string> remoteRobotName, remoteFileRobotName;
    std::int32_t noTic = 0;
    std::int32_t pause = 0;
    std::int32_t autoPause = 0;
    std::int32_t level = 0;
    std::int32_t arcmailSize = 0, pktSize = 0;
    std::int32_t maxUnpackedNetmail = 0;
    std::int32_t packNetmail = 0;
    std::int32_t export_ = 0, import = 0;  ///< `export` is a C++ keyword, hence the underscore
    std::int32_t mandatory = 0, manual = 0;
    std::vector<std::string> optGrp;
    std::int32_t delNotReceivedTic = 0;
    std::int32_t advancedAreafix = 0;
    std::int32_t linkBundleNameStyle = 0;
    std::optional<std::string> msgBaseDir;
    std::optional<std::string> fileBaseDir;
    std::vector<std::string> forwardRequestMask;
    std::vector<std::string> denyFwdMask;
    std::int32_t areafixEchoLimit = 0, filefixEchoLimit = 0;
    std::int32_t autoAreaCreateSubdirs = 0, autoFileCreateSubdirs = 0;
    std::optional<std::string> fileBox;
    std::int32_t fileBoxAlways = 0;
    std::int32_t tickerPackToBox = 0;
    std::int32_t arcNetmail = 0;
    std::int32_t noRules = 0;
    std::int32_t reducedSeenBy = 0;
    std::int32_t availList = 0;
};
