#pragma once
// Finding links, own addresses, areas and subscriptions in a configuration record. Links and
// addresses are returned as indices into their lists; the lookups of an area by name return the
// area itself, valid until something is added to its list.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/record/config_record.h"

/// True when `areaName` is present and equals `name` without regard to case.
bool isAreaNamed(const std::optional<std::string>& areaName, std::string_view name);

/// The index of the first area of `areas` named `name` (without regard to case), or none.
std::optional<std::size_t> areaByNameIn(const std::vector<AreaRecord>& areas, std::string_view name);

/// The index of the first link whose address equals `address` (the domain not compared), or none.
std::optional<std::size_t> linkByAddress(const ConfigRecord& config, const Address& address);

/// linkByAddress of the address `text` (read as an address value is read).
std::optional<std::size_t> linkByAddressText(const ConfigRecord& config, const std::string& text);

/// Of `sameAddress` (indices of links of one address, in list order) the first whose `ourAka` is
/// set and is `useAka`, else the first; none when it is empty.
std::optional<std::size_t> preferLinkUsing(const ConfigRecord& config,
                                           std::span<const std::size_t> sameAddress,
                                           std::optional<std::size_t> useAka);

/// The link to subscribe to `area` for the address `text`: preferLinkUsing over the links of that
/// address with the area's own address; none when no link has it.
std::optional<std::size_t> linkForArea(const ConfigRecord& config, const std::string& text,
                                       const AreaRecord& area);

/// As linkForArea, for a file area.
std::optional<std::size_t> linkForFileArea(const ConfigRecord& config, const std::string& text,
                                           const FileAreaRecord& area);

/// The index of the own address (`addresses`) equal to the address `text`, or none.
std::optional<std::size_t> ownAddressByText(const ConfigRecord& config, const std::string& text);

/// True when `address` is one of the system's own addresses (the domain not compared).
bool isOwnAddress(const ConfigRecord& config, const Address& address);

/// The echo or local area named `name` (from the index built after loading); when there is none,
/// the bad area (whose name is absent when none is configured).
const AreaRecord& areaByName(const ConfigRecord& config, std::string_view name);

/// The netmail area named `name` (without regard to case), or nullptr.
const AreaRecord* netmailAreaByName(const ConfigRecord& config, std::string_view name);

/// The file area named `name` (from the index built after loading), or nullptr.
const FileAreaRecord* fileAreaByName(const ConfigRecord& config, std::string_view name);

/// The index in the area's subscriptions of the first one whose link has the address `address`,
/// or none.
std::optional<std::size_t> subscriptionIndex(const ConfigRecord& config, const Address& address,
                                             const AreaRecord& area);

/// True when one of the area's subscriptions is of the link with index `link`.
bool isSubscribed(std::size_t link, const AreaRecord& area);

/// As isSubscribed, for a file area.
bool isSubscribedToFileArea(std::size_t link, const FileAreaRecord& area);

/// True when `text` is present and equals one of `list` exactly (case counts).
bool stringInList(const std::optional<std::string>& text, const std::vector<std::string>& list);
