/*
 * Checks that accepted folders and the view mode survive a round trip through the settings file.
 * The table-driven tests write the file directly with QSettings, call the functions under test on
 * a newly opened store, then read the file back, so both the returned lists and the stored keys
 * are checked. The tests share two temporary folders, one for the configuration and one for the
 * folders being remembered. initTestCase() must point XDG_CONFIG_HOME at the first before a store
 * is opened, and init() deletes the file so that no row sees another's entries.
 */
#include "TestSupport.h"
#include "platform/ProfileStore.h"
#include "settings/FolderHistory.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The folder chooser's memory, kept in the profile store of a temporary configuration
// folder. Folders named "gone..." are never created; every other one exists.

namespace {

QStringList numbered(const QString &stem, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << stem + QString::number(i);
    return names;
}

} // namespace

class FolderHistoryTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    // Declared before m_configHome, so the override is destroyed before either temporary folder is
    // removed.
    QTemporaryDir m_folders;
    std::unique_ptr<EnvironmentOverride> m_configHome;

    // Where the store must lie, worked out here rather than asked of ProfileStore.
    QString storeFile() const
    {
        return m_config.filePath(QStringLiteral("Local AppWizard-Generated Applications/tst_folder_history.ini"));
    }

    // Only joins the path: existence isn't checked and a final slash survives, which the "b/" and
    // "a/" rows rely on.
    QString folder(const QString &name) const { return m_folders.filePath(name); }

    QStringList folders(const QStringList &names) const
    {
        QStringList paths;
        for (const QString &name : names)
            paths << folder(name);
        return paths;
    }

    // The history section as the file holds it, "key=value" in the order of the keys:
    // "Folder", then the numbered entries.
    QStringList storedHistory() const
    {
        QSettings file(storeFile(), QSettings::IniFormat);
        file.beginGroup(QStringLiteral("FolderHistory"));
        QStringList keys = file.childKeys();
        // "Folder" sorts ahead of "Folder0000" because it is its prefix, and the zero padding
        // makes text order equal numeric order.
        keys.sort();
        QStringList entries;
        for (const QString &key : std::as_const(keys))
            entries << key + u'=' + file.value(key).toString();
        return entries;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        QVERIFY(m_folders.isValid());
        m_configHome = std::make_unique<EnvironmentOverride>("XDG_CONFIG_HOME", m_config.path());
        // f0 to f50 is one folder more than the history holds, so the rows about a full history
        // lose entries to the limit and not because a folder is missing.
        for (const QString &name : QStringList {"a", "b", "c", "d"} + numbered("f", 51))
            QVERIFY(QDir(m_folders.path()).mkdir(name));
    }

    // Qt Test runs this before each test function and again before each data row. A missing file
    // is fine: the result of remove() is ignored.
    void init()
    {
        QFile::remove(storeFile());
    }

    void theStoreFollowsTheConfigurationFolder()
    {
        QCOMPARE(profileStorePath(), storeFile());
        // The next line looks for the file on disk, so the write must have reached it by the end
        // of this statement.
        rememberFolder(*openProfileStore(), folder("a"));
        QVERIFY(QFileInfo(storeFile()).isFile());

        QTemporaryDir elsewhere;
        const EnvironmentOverride moved("XDG_CONFIG_HOME", elsewhere.path());
        // The new configuration folder holds no store, so an empty list shows that the path is
        // worked out again after the variable changes.
        QCOMPARE(rememberedFolders(*openProfileStore()), QStringList());
    }

    // "stored" is written to the file as it stands, "offered" is what must be read from it, and
    // "history" is what must remain once "accepted" is remembered. Names are relative to
    // m_folders.
    void acceptingAFolderUpdatesTheHistory_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("accepted");
        QTest::addColumn<QStringList>("history");

        QTest::newRow("first folder") << QStringList() << QStringList() << "a" << QStringList {"a"};
        QTest::newRow("newest first") << QStringList {"a", "b"} << QStringList {"a", "b"} << "c"
                                      << QStringList {"c", "a", "b"};
        QTest::newRow("accepted again: once, at the top")
            << QStringList {"a", "b", "c"} << QStringList {"a", "b", "c"} << "b" << QStringList {"b", "a", "c"};
        QTest::newRow("the newest accepted again") << QStringList {"a", "b"} << QStringList {"a", "b"} << "a"
                                                   << QStringList {"a", "b"};
        QTest::newRow("the same folder with a final slash")
            << QStringList {"a", "b"} << QStringList {"a", "b"} << "b/" << QStringList {"b", "a"};
        QTest::newRow("gone folders are neither offered nor kept")
            << QStringList {"gone1", "a", "gone2", "b"} << QStringList {"a", "b"} << "c"
            << QStringList {"c", "a", "b"};
        // "a/" counts as the same folder as "a", and the earlier entry keeps its place.
        QTest::newRow("a repeat left by another writer shows once")
            << QStringList {"a", "b", "a/"} << QStringList {"a", "b"} << "d" << QStringList {"d", "a", "b"};
        // f0 to f49 fill all fifty places. Adding a pushes f49 out and leaves a, f0 to f48.
        QTest::newRow("full: the oldest goes") << numbered("f", 50) << numbered("f", 50) << "a"
                                               << QStringList {"a"} + numbered("f", 49);
        // f49 is already among the fifty, so it moves from last to first and nothing is lost.
        QTest::newRow("full: one accepted again moves up")
            << numbered("f", 50) << numbered("f", 50) << "f49" << QStringList {"f49"} + numbered("f", 49);
        // f50 is the fifty-first entry and isn't offered. Accepting it puts it first and drops
        // f49, and the leftover key Folder0050 must vanish from the file.
        QTest::newRow("more than fifty stored: fifty read")
            << numbered("f", 51) << numbered("f", 50) << "f50" << QStringList {"f50"} + numbered("f", 49);
    }

    void acceptingAFolderUpdatesTheHistory()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, offered);
        QFETCH(QString, accepted);
        QFETCH(QStringList, history);

        {
            // The inner block destroys this QSettings, which writes its changes out, before the
            // store is opened below.
            QSettings file(storeFile(), QSettings::IniFormat);
            // Keys are padded to four digits: 0 gives Folder0000 and 49 gives Folder0049.
            for (int i = 0; i < stored.size(); ++i)
                file.setValue(QStringLiteral("FolderHistory/Folder%1").arg(i, 4, 10, QChar(u'0')), folder(stored[i]));
        }

        QCOMPARE(rememberedFolders(*openProfileStore()), folders(offered));
        rememberFolder(*openProfileStore(), folder(accepted));

        // The unnumbered key holds the accepted path cleaned, so "b/" is stored as "b".
        QStringList expected {QStringLiteral("Folder=") + QDir::cleanPath(folder(accepted))};
        // The path goes in with the last arg() call, so a percent sign in it can't be taken for a
        // placeholder.
        for (int i = 0; i < history.size(); ++i)
            expected << QStringLiteral("Folder%1=%2").arg(i, 4, 10, QChar(u'0')).arg(folder(history[i]));
        // Comparing the whole section also catches stale numbered keys left from a longer history.
        QCOMPARE(storedHistory(), expected);
        QCOMPARE(rememberedFolders(*openProfileStore()), folders(history));
    }

    void aFolderRemovedLaterIsNoLongerOffered()
    {
        QVERIFY(QDir(m_folders.path()).mkdir("brief"));
        rememberFolder(*openProfileStore(), folder("a"));
        rememberFolder(*openProfileStore(), folder("brief"));
        QCOMPARE(rememberedFolders(*openProfileStore()), folders({"brief", "a"}));

        QVERIFY(QDir(m_folders.path()).rmdir("brief"));
        // Nothing was remembered since the last check, so the folder must be dropped while
        // reading.
        QCOMPARE(rememberedFolders(*openProfileStore()), folders({"a"}));
    }

    void viewModeIsKeptBesideTheHistory_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("read");

        // 7 is the fallback the test passes in. It differs from the stored 0 and 1, so a fallback
        // can't pass for a value that was read.
        QTest::newRow("nothing stored") << QVariant() << 7;
        QTest::newRow("0") << QVariant(0) << 0;
        QTest::newRow("1") << QVariant(1) << 1;
        QTest::newRow("not a number") << QVariant("list") << 7;
    }

    void viewModeIsKeptBesideTheHistory()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, read);

        // An invalid QVariant stands for no entry at all, so nothing is written.
        if (stored.isValid()) {
            QSettings file(storeFile(), QSettings::IniFormat);
            file.setValue(QStringLiteral("XFolderDialog/ViewMode"), stored);
        }
        QCOMPARE(rememberedViewMode(*openProfileStore(), 7), read);

        rememberViewMode(*openProfileStore(), 1);
        QSettings file(storeFile(), QSettings::IniFormat);
        // Read as text, since an INI file doesn't keep the number's type.
        QCOMPARE(file.value(QStringLiteral("XFolderDialog/ViewMode")).toString(), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(FolderHistoryTest)
#include "tst_folder_history.moc"
