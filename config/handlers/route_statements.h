#pragma once
// The `route`, `routemail` and `routefile` statements: through which link, with which flavour,
// mail and files for ranges of addresses travel.

#include "config/statements/statement_context.h"

/// Reads the words of a route statement of `kind`: flavours, a routing via a host, hub or boss,
/// the target link's address (looked up now and again after loading) and address patterns, one
/// route record per pattern. 2 after "Link %s not found in Route statement!" for each address
/// tried as the target that no link has.
int readRouteStatement(StatementContext& statement, RouteKind kind);

/// The handler of the route statement of `Kind`.
template <RouteKind Kind>
int handleRouteStatement(StatementContext& statement) {
    return readRouteStatement(statement, Kind);
}
