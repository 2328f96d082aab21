/*
 * Checks that userDataFolder() follows an absolute XDG_DATA_HOME, without its trailing separator,
 * and falls back to .local/share in the home folder when the variable is unset, empty or relative.
 */
#include "platform/DataFolder.h"

#include <QDir>
#include <QTest>

class DataFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void followsXdgDataHome_data()
    {
        // Tells a variable that is missing from one that is set to nothing; both rows carry the
        // same empty value.
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");

        const QString homeData = QDir::homePath() + "/.local/share";
        QTest::newRow("absolute") << true << "/tmp/data home" << "/tmp/data home";
        QTest::newRow("trailing separator") << true << "/tmp/data/" << "/tmp/data";
        QTest::newRow("unset") << false << "" << homeData;
        QTest::newRow("empty") << true << "" << homeData;
        QTest::newRow("relative is ignored") << true << "relative/data" << homeData;
    }

    void followsXdgDataHome()
    {
        QFETCH(bool, set);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        if (set)
            qputenv("XDG_DATA_HOME", value.toUtf8());
        else
            qunsetenv("XDG_DATA_HOME");
        QCOMPARE(userDataFolder(), expected);
    }
};

QTEST_GUILESS_MAIN(DataFolderTest)
#include "tst_data_folder.moc"
