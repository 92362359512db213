#pragma once
// What a mailer may be given as a host and a port: a host name, an IPv4 address or an IPv6
// address in brackets; a port of 1 to 65535 in digits.

#include <string_view>

/// True when `host` is a host name (labels of letters, digits and inner hyphens, 1 to 63
/// characters each, 253 in all, the last not all digits; a final dot allowed), a dotted IPv4
/// address, or an IPv6 address in brackets.
bool validHost(std::string_view host);

/// True when `port` is 1 to 65535 written in decimal digits.
bool validPort(std::string_view port);
