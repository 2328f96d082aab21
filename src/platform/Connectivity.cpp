/*
 * Asks Qt's network information first and falls back to the kernel's routing table only when that
 * gives no answer. An empty optional stands for unknown, kept apart from a definite no.
 */
#include "platform/Connectivity.h"

#include <QFile>
#include <QList>
#include <QNetworkInformation>

#include <optional>

namespace {

constexpr qsizetype destinationField = 1;
constexpr qsizetype flagsField = 3;
constexpr qsizetype maskField = 7;
constexpr unsigned routeUp = 0x1;

std::optional<bool> reportedReachability()
{
    // The backend is loaded only while there is no instance yet; later calls reuse it.
    if (QNetworkInformation::instance() == nullptr
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return std::nullopt;
    const QNetworkInformation::Reachability reachability = QNetworkInformation::instance()->reachability();
    if (reachability == QNetworkInformation::Reachability::Unknown)
        return std::nullopt;
    // Reachability of the local network or site alone gives a definite false, and the routing
    // table is then not consulted.
    return reachability == QNetworkInformation::Reachability::Online;
}

} // namespace

bool hasDefaultRoute(QByteArrayView routeTable)
{
    const QList<QByteArray> lines = routeTable.toByteArray().split('\n');
    // The first line names the columns.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // Tabs and padding become single spaces, so that the field numbers fit.
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() <= maskField)
            continue;
        bool flagsRead = false;
        // The flags are hexadecimal: "0003" reads as 3, which has the bit 0x1, so that route is
        // up.
        const unsigned flags = fields[flagsField].toUInt(&flagsRead, 16);
        if (fields[destinationField] == "00000000" && fields[maskField] == "00000000" && flagsRead
            && (flags & routeUp) != 0)
            return true;
    }
    return false;
}

bool isConnectedToInternet()
{
    if (const std::optional<bool> reachable = reportedReachability())
        return *reachable;
    QFile routes(QStringLiteral("/proc/net/route"));
    if (!routes.open(QIODevice::ReadOnly))
        return false;
    return hasDefaultRoute(routes.readAll());
}
