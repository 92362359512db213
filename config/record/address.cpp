#include "config/record/address.h"

#include <cstdlib>

#include "helpers/text.h"

namespace {

std::int32_t addressPart(const char* text) {
    return static_cast<std::int32_t>(static_cast<std::uint16_t>(std::strtol(text, nullptr, 10)));
}

}  // namespace

bool sameNode(const Address& a, const Address& b) {
    return a.zone == b.zone && a.net == b.net && a.node == b.node && a.point == b.point;
}

std::string addressText(const Address& address) {
    std::string text;
    xscatprintf(text, "%d:%d/%d", address.zone, address.net, address.node);
    if (address.point != 0) xscatprintf(text, ".%d", address.point);
    return text;
}

void readAddressText(const std::string& text, Address& address) {
    address.zone = address.net = address.node = address.point = 0;
    std::size_t colon = text.find(':');
    if (colon == std::string::npos || text.find('/') == std::string::npos) return;
    address.zone = addressPart(text.c_str());
    if (address.zone == 0) return;
    std::size_t slash = text.find('/', colon + 1);
    if (slash == std::string::npos) return;
    address.net = addressPart(text.c_str() + colon + 1);
    const char* p = text.c_str() + slash + 1;
    address.node = addressPart(p);
    char* end = nullptr;
    std::strtol(p, &end, 10);
    if (*end != '\0' && !isWhite(*end))
        address.point = addressPart(end + 1);
}
