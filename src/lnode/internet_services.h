#pragma once
// The internet services a node offers, decoded from its flags: IBN (binkp), IFC (ifcico), ITN
// (telnet), IVM (vmodem) and IFT (ftp), each with or without its own host and port; a service
// without a host of its own is reached at the host of the INA flag, else of the IP flag, else at
// the system name where the list puts a host name there.

#include <string>
#include <string_view>
#include <vector>

#include "src/lnode/node_fields.h"

/// Where a service's host was found.
enum class HostSource { None, Flag, Ina, Ip, SystemName };

/// One service of one entry, as the list writes it (nothing validated).
struct InternetService {
    std::string_view flag;      ///< "IBN"
    std::string_view protocol;  ///< "binkp"
    unsigned defaultPort = 0;   ///< the port the protocol uses when the list names none
    std::string host;           ///< empty when no host is known
    std::string port;           ///< as written after the colon; empty when none is given
    HostSource source = HostSource::None;

    /// The port it is reached at: the one written when it is digits (and fits), else the default.
    unsigned portNumber() const;
};

/// The services the flags of `fields` offer, in flag order; one per flag (flag names compared
/// without regard to case: lists carry "ibn" too).
std::vector<InternetService> internetServices(const NodeFields& fields);

/// The protocol of internet flag `flag` ("binkp" for "IBN"); empty for any other flag.
std::string_view serviceProtocol(std::string_view flag);

/// The name of `source` as lnode(1) gives it: "flag", "INA", "IP", "system name", "none".
const char* hostSourceName(HostSource source);

/// Splits a flag's value into host and port: "host", "host:port", "port" (digits only),
/// "[v6]" and "[v6]:port"; a value with several colons and no brackets is a host.
void splitHostPort(std::string_view value, std::string& host, std::string& port);
