/*
 * Feeds hasDefaultRoute() hand-made tables in the layout of Linux's /proc/net/route and checks
 * whether it sees a usable default route, without touching the machine's real network.
 */
#include "platform/Connectivity.h"

#include <QTest>

namespace {

const QByteArray header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// Builds one line with the eleven tab-separated fields that header names. Addresses are
// hexadecimal with their bytes reversed: 0002A8C0 is 192.168.2.0.
QByteArray route(const char *destination, const char *flags, const char *mask)
{
    return QByteArray("eth0\t") + destination + "\t0102A8C0\t" + flags + "\t0\t0\t100\t" + mask
        + "\t0\t0\t0\n";
}

} // namespace

class ConnectivityTest : public QObject
{
    Q_OBJECT

private slots:
    void findsTheDefaultRoute_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<bool>("found");

        // Flags are hexadecimal bits: 1 is up, 2 is gateway, 4 is host. So 0003 is a gateway that
        // is up, and 0002 below is one that is down.
        const QByteArray defaultRoute = route("00000000", "0003", "00000000");
        const QByteArray localNetwork = route("0002A8C0", "0001", "00FFFFFF");
        QTest::newRow("default route behind the local one") << header + localNetwork + defaultRoute << true;
        QTest::newRow("only the local network") << header + localNetwork << false;
        QTest::newRow("default route that is down") << header + route("00000000", "0002", "00000000")
                                                   << false;
        QTest::newRow("host route to 0.0.0.0 is no default")
            << header + route("00000000", "0005", "FFFFFFFF") << false;
        QTest::newRow("no routes at all") << header << false;
        QTest::newRow("empty table") << QByteArray() << false;
        // Destination, mask and flags would pass as a default route here, so the first line must
        // be skipped by its position.
        QTest::newRow("the column line alone is not a route")
            << QByteArray("00000000\t00000000\t0\t0001\t0\t0\t0\t00000000\n") << false;
        QTest::newRow("cut line") << header + "eth0\t00000000\t0102A8C0\t0003\n" << false;
        QTest::newRow("flags that are no number") << header + route("00000000", "zz", "00000000") << false;
    }

    void findsTheDefaultRoute()
    {
        QFETCH(QByteArray, table);
        QFETCH(bool, found);
        QCOMPARE(hasDefaultRoute(table), found);
    }
};

QTEST_GUILESS_MAIN(ConnectivityTest)
#include "tst_connectivity.moc"
