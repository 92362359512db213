/*
 * Reads a node's flags into service records. Each protocol flag in kProtocols becomes an
 * InternetService, with whatever host and port splitHostPort finds in its value, while the first
 * INA and IP hosts are kept aside. A second pass gives each service still without a host the INA
 * host, else the IP host, else the system name when it is dotted and a valid host. A service whose
 * flag had only a port keeps that port.
 */
#include "src/lnode/internet_services.h"

#include "helpers/text.h"
#include "src/lnode/internet_host.h"

namespace {

struct Protocol {
    std::string_view flag, name;
    unsigned port;
};

constexpr Protocol kProtocols[] = {
    {"IBN", "binkp", 24554}, {"IFC", "ifcico", 60179}, {"ITN", "telnet", 23},
    {"IVM", "vmodem", 3141}, {"IFT", "ftp", 21},
};

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// validPort runs before stoul, so stoul sees only 1 to 65535 in digits and cannot throw:
// "IBN:host:70000" has port "70000" and is reached at 24554.
unsigned InternetService::portNumber() const { return validPort(port) ? unsigned(std::stoul(port)) : defaultPort; }

// Compared exactly, case included, unlike internetServices: "ibn" gives an empty name here.
std::string_view serviceProtocol(std::string_view flag) {
    for (const Protocol& p : kProtocols)
        if (p.flag == flag) return p.name;
    return {};
}

const char* hostSourceName(HostSource source) {
    switch (source) {
        case HostSource::Flag: return "flag";
        case HostSource::Ina: return "INA";
        case HostSource::Ip: return "IP";
        case HostSource::SystemName: return "system name";
        default: return "none";
    }
}

void splitHostPort(std::string_view value, std::string& host, std::string& port) {
    host.clear();
    port.clear();
    // An all-digit value is a port only: "IBN:24555" leaves the host empty, to be filled from INA,
    // IP or the system name.
    if (allDigits(value)) {
        port = value;
        return;
    }
    if (!value.empty() && value.front() == '[') {
        std::size_t close = value.find(']');
        if (close != std::string_view::npos) {
            // Everything up to ']' is the host; the rest, after one optional colon, is the port as
            // written: "[::1]:24554" gives "[::1]" and "24554".
            host = value.substr(0, close + 1);
            std::string_view rest = value.substr(close + 1);
            if (!rest.empty()) port = rest.substr(rest.front() == ':' ? 1 : 0);
            return;
        }
    }
    // An unclosed '[' falls through to the colon rules.
    std::size_t colon = value.find(':');
    if (colon == std::string_view::npos || value.find(':', colon + 1) != std::string_view::npos) {
        host = value;  // a plain host, or an IPv6 address without brackets
        return;
    }
    host = value.substr(0, colon);
    port = value.substr(colon + 1);
}

std::vector<InternetService> internetServices(const NodeFields& fields) {
    std::vector<InternetService> services;
    std::string inaHost, ipHost, ignoredPort;
    fields.eachFlag([&](std::string_view flag) {
        std::size_t colon = flag.find(':');
        std::string_view name = flag.substr(0, colon);
        std::string_view value = colon == std::string_view::npos ? std::string_view() : flag.substr(colon + 1);
        bool ina = caseCompare(name, "INA") == 0;
        // INA or IP with no value falls through to the protocol table, which names neither, so it
        // adds nothing.
        if ((ina || caseCompare(name, "IP") == 0) && !value.empty()) {
            std::string& host = ina ? inaHost : ipHost;
            // The port of an INA or IP value is dropped; each service uses its own port or its
            // default.
            if (host.empty()) splitHostPort(value, host, ignoredPort);  // the first one counts
            return true;
        }
        for (const Protocol& p : kProtocols) {
            // The flag name is matched without regard to case; the service carries the table's
            // spelling ("IBN" for "ibn").
            if (caseCompare(p.flag, name) != 0) continue;
            InternetService service{p.flag, p.name, p.port, {}, {}, HostSource::None};
            splitHostPort(value, service.host, service.port);
            // Source stays None for a flag with only a port, so the second pass fills in its host.
            if (!service.host.empty()) service.source = HostSource::Flag;
            services.push_back(std::move(service));
        }
        return true;
    });
    for (InternetService& service : services) {
        if (service.source != HostSource::None) continue;
        if (!inaHost.empty()) {
            service.host = inaHost;
            service.source = HostSource::Ina;
        } else if (!ipHost.empty()) {
            service.host = ipHost;
            service.source = HostSource::Ip;
        } else if (fields.system.find('.') != std::string_view::npos && validHost(fields.system)) {
            service.host = fields.system;
            service.source = HostSource::SystemName;
        }
    }
    return services;
}
