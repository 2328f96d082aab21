#pragma once

#include <QByteArrayView>

// Whether the computer is connected to the internet: the reachability that the
// system's network information reports where a backend for it loads and knows the
// answer, otherwise whether the routing table holds a default route.
bool isConnectedToInternet();

// Whether a routing table in the form of /proc/net/route holds a default route
// (destination and mask 0) that is up.
bool hasDefaultRoute(QByteArrayView routeTable);
