/*
 * Checks that userConfigFolder() follows an absolute XDG_CONFIG_HOME, without its trailing
 * separator, and falls back to .config in the home folder when the variable is unset, empty or
 * relative.
 */
#include "platform/ConfigFolder.h"

#include <QDir>
#include <QTest>

class ConfigFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void followsXdgConfigHome_data()
    {
        // An empty value alone could mean a missing variable or one set to nothing, so this column
        // tells the two apart.
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");

        const QString homeConfig = QDir::homePath() + "/.config";
        QTest::newRow("absolute") << true << "/tmp/cfg home" << "/tmp/cfg home";
        QTest::newRow("trailing separator") << true << "/tmp/cfg/" << "/tmp/cfg";
        QTest::newRow("unset") << false << "" << homeConfig;
        QTest::newRow("empty") << true << "" << homeConfig;
        QTest::newRow("relative is ignored") << true << "relative/cfg" << homeConfig;
    }

    void followsXdgConfigHome()
    {
        QFETCH(bool, set);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        if (set)
            qputenv("XDG_CONFIG_HOME", value.toUtf8());
        else
            qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(userConfigFolder(), expected);
    }
};

QTEST_GUILESS_MAIN(ConfigFolderTest)
#include "tst_config_folder.moc"
