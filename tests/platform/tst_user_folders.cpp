/*
 * Runs the same five cases against the configuration, data and state folders: an absolute value is
 * used without its trailing separator, while an unset, empty or relative one gives the fallback in
 * the home folder. The data function multiplies the cases by the three variables, and the test
 * picks the function that belongs to the row's variable.
 */
#include "platform/UserFolders.h"

#include <QDir>
#include <QTest>

class UserFoldersTest : public QObject
{
    Q_OBJECT

private slots:
    void followTheirXdgVariable_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<bool>("set");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");

        const QString homeConfig = QDir::homePath() + "/.config";
        const QString homeData = QDir::homePath() + "/.local/share";
        const QString homeState = QDir::homePath() + "/.local/state";
        for (const auto &[variable, fallback] : {std::pair {QByteArray("XDG_CONFIG_HOME"), homeConfig},
                                                 std::pair {QByteArray("XDG_DATA_HOME"), homeData},
                                                 std::pair {QByteArray("XDG_STATE_HOME"), homeState}}) {
            // The variable goes in front of the case name, as in "XDG_DATA_HOME: empty", to keep
            // row names distinct. The lambda returns a pointer because a plain auto return would
            // drop the reference and try to copy QTestData, which cannot be copied.
            const auto row = [&](const char *name) {
                return &QTest::newRow(qPrintable(QString::fromLatin1(variable + ": " + name)));
            };
            *row("absolute") << variable << true << "/tmp/a home" << "/tmp/a home";
            *row("trailing separator") << variable << true << "/tmp/a/" << "/tmp/a";
            *row("unset") << variable << false << "" << fallback;
            *row("empty") << variable << true << "" << fallback;
            *row("relative is ignored") << variable << true << "relative/a" << fallback;
        }
    }

    void followTheirXdgVariable()
    {
        QFETCH(QByteArray, variable);
        QFETCH(bool, set);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        if (set)
            qputenv(variable, value.toUtf8());
        else
            qunsetenv(variable);
        // Any name but the first two ends at userStateFolder(), so a further variable needs its
        // own branch here.
        const QString folder = variable == "XDG_CONFIG_HOME" ? userConfigFolder()
                               : variable == "XDG_DATA_HOME" ? userDataFolder()
                                                             : userStateFolder();
        QCOMPARE(folder, expected);
    }
};

QTEST_GUILESS_MAIN(UserFoldersTest)
#include "tst_user_folders.moc"
