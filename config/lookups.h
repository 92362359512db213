#pragma once
// Finding links, own addresses, areas and subscriptions in a configuration record. Links, areas
// and addresses are returned as indices into their lists.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_record.h"

/// True when `areaName` is present and equals `name` without regard to case.
bool isAreaNamed(const std::optional<std::string>& areaName, std::string_view name);

/// The index of the first area of `areas` named `name` (without regard to case), or none.
std::optional<std::size_t> areaByNameIn(const std::vector<AreaRecord>& areas, std::string_view name);

/// The index of the first link whose address equals `address` (the domain not compared), or none.
std::optional<std::size_t> linkByAddress(const ConfigRecord& config, const Address& address);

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

/// True when one of the area's subscriptions is of the link with index `link`.
bool isSubscribed(std::size_t link, const AreaRecord& area);

/// As isSubscribed, for a file area.
bool isSubscribedToFileArea(std::size_t link, const FileAreaRecord& area);

/// True when `text` is present and equals one of `list` exactly (case counts).
bool stringInList(const std::optional<std::string>& text, const std::vector<std::string>& list);
