/*
 * Compares two addresses by zone, net, node and point, ignoring the domain, and formats one as
 * zone:net/node, adding ".point" only when the point is nonzero.
 */
#include "config/address.h"

#include "helpers/text.h"

bool sameNode(const Address& a, const Address& b) {
    return a.zone == b.zone && a.net == b.net && a.node == b.node && a.point == b.point;
}

std::string addressText(const Address& address) {
    std::string text;
    xscatprintf(text, "%d:%d/%d", address.zone, address.net, address.node);
    if (address.point != 0) xscatprintf(text, ".%d", address.point);
    return text;
}
