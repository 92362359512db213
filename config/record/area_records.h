#pragma once
// The message, file and BBS areas of the configuration and the links subscribed to them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/record/address.h"
#include "config/record/sparse_address_list.h"

/// The link options given for a subscription on its area's line (bits of Subscription::given).
enum LinkOption : std::uint8_t {
    kLinkMayNotSend = 1,     ///< -r: import 0
    kLinkMayNotReceive = 2,  ///< -w: export 0
    kLinkMandatory = 4,      ///< -mn, or subscribed by a mask: mandatory 1
    kLinkDefault = 8,        ///< -def: defLink 1
};

/// One link subscribed to an area and its rights there.
struct Subscription {
    std::uint32_t link = 0;  ///< index into ConfigRecord::links
    // Each right is 0 or 1: one bit each keeps a hub's hundreds of thousands of subscriptions at
    // eight bytes.
    bool export_ : 1 = false, import : 1 = false;
    bool mandatory : 1 = false, manual : 1 = false, defLink : 1 = false;
    /// The LinkOption bits given for it, applied again whenever its rights are computed again
    /// (after -lr or -lw, or for an area that starts from the defaults).
    std::uint8_t given = 0;
};

/// A message area (netmail, echo, local, bad, dupe) or the echo-area defaults. A hub keeps tens
/// of thousands: the fields are ordered so that none needs padding, and the switches are bytes.
struct AreaRecord {
    std::optional<std::string> areaName;
    std::optional<std::string> fileName;
    std::optional<std::string> description;
    std::optional<std::string> group;
    std::optional<std::size_t> useAka;  ///< index into ConfigRecord::addresses
    std::vector<Subscription> downlinks;
    SparseAddressList sbAdd;
    SparseAddressList sbIgnore;
    std::int32_t msgbType = 0;
    std::int32_t purge = 0;
    std::int32_t max = 0;
    std::int32_t dupeHistory = 0;
    std::int32_t dupeCheck = 0;
    std::int32_t levelRead = 0, levelWrite = 0;
    std::int32_t fileOwner = 0, fileGroup = 0;
    std::int32_t filePerm = 0;
    // Switches, each 0 or 1.
    std::int8_t keepUnread = 0, killRead = 0;
    std::int8_t tinySb = 0, killSb = 0, hide = 0, noPause = 0, mandatory = 0, manual = 0,
                dosFile = 0, debug = 0;
    std::int8_t ccOff = 0;
    std::int8_t noLink = 0;
    std::int8_t keepSb = 0;
    std::int8_t noPack = 0;
    std::int8_t kill = 0;
};

/// A file area or the file-area defaults.
struct FileAreaRecord {
    std::optional<std::string> areaName;
    std::optional<std::string> pathName;
    std::optional<std::string> description;
    std::int32_t sendOrig = 0;
    std::int32_t pass = 0;
    std::int32_t noCrc = 0;
    std::int32_t noReplace = 0;
    std::int32_t noDiz = 0;
    std::optional<std::size_t> useAka;  ///< index into ConfigRecord::addresses
    std::int32_t purge = 0;
    std::vector<Subscription> downlinks;
    std::int32_t levelRead = 0, levelWrite = 0;
    std::uint8_t mandatory = 0, manual = 0, hide = 0, noPause = 0;
    std::optional<std::string> group;
};

/// A BBS area: its name, directory and description.
struct BbsAreaRecord {
    std::optional<std::string> areaName;
    std::optional<std::string> pathName;
    std::optional<std::string> description;
};
