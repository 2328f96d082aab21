/*
 * Checks which folder names are turned down and with what message; an empty message means the
 * folder is accepted. initTestCase() builds real folders, a file and links under one temporary
 * root, and the rows then name them, so it has to run before the data function, as Qt Test
 * ensures. The length limit is tested on both sides with existing folders whose paths are padded
 * to an exact size.
 */
#include "settings/Configuration.h"
#include "settings/FolderRefusal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class FolderRefusalTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;

    // A folder whose path has exactly the given length.
    QString folderOfLength(int length) const
    {
        // Appends "/" and a run of letters until the length is reached. A segment has at most 200
        // letters, below the usual 255-byte limit for one name. With 202 characters to fill, 200
        // letters would leave 1, so 199 are used and the last 2 become "/l". A length no greater
        // than the root's returns the root unchanged.
        QString path = m_root.path();
        for (int remaining = length - int(path.size()); remaining > 0;) {
            int segment = std::min(200, remaining - 1);
            // Never leave room for a lone "/".
            if (remaining - segment - 1 == 1)
                --segment;
            path += u'/' + QString(segment, u'l');
            remaining -= segment + 1;
        }
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY(QDir(m_root.path()).mkdir("out"));
        // Quotes, "%1" and "$" would show up any quoting or placeholder handling applied to the
        // name.
        QVERIFY(QDir(m_root.path()).mkdir("it's \"odd\" %1 $HOME"));
        QFile file(m_root.filePath("clip.avi"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(QFile::link(m_root.filePath("out"), m_root.filePath("link to out")));
        // "nowhere" is never created, and making the link doesn't need it to exist.
        QVERIFY(QFile::link(m_root.filePath("nowhere"), m_root.filePath("dangling")));
        QVERIFY(QDir().mkpath(folderOfLength(outputFolderCapacity - 1)));
        // This folder exists too, so its refusal can come only from its length.
        QVERIFY(QDir().mkpath(folderOfLength(outputFolderCapacity)));
    }

    void acceptsOnlyAFolderThatCanBeUsed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");

        const auto inaccessible = [](const QString &name) {
            return QStringLiteral("The folder '%1' isn't accessible.").arg(name);
        };
        const auto row = [&](const char *title, const QString &name, const QString &message) {
            QTest::newRow(title) << name << message;
        };
        row("a folder", m_root.filePath("out"), "");
        row("with a final slash", m_root.filePath("out/"), "");
        row("the root", "/", "");
        row("odd characters", m_root.filePath("it's \"odd\" %1 $HOME"), "");
        row("a link to a folder", m_root.filePath("link to out"), "");
        // outputFolderCapacity - 1 is the longest path accepted; one character more is refused in
        // the last row.
        row("as long as the output folder can be", folderOfLength(outputFolderCapacity - 1), "");
        // An empty name has a message of its own and not the one about access.
        row("no name", "", "Please select a folder.");
        row("missing", m_root.filePath("missing"), inaccessible(m_root.filePath("missing")));
        row("a file", m_root.filePath("clip.avi"), inaccessible(m_root.filePath("clip.avi")));
        row("a dangling link", m_root.filePath("dangling"), inaccessible(m_root.filePath("dangling")));
        row("longer than the output folder can be", folderOfLength(outputFolderCapacity),
            inaccessible(folderOfLength(outputFolderCapacity)));
    }

    void acceptsOnlyAFolderThatCanBeUsed()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QCOMPARE(folderRefusal(name), message);
    }
};

QTEST_GUILESS_MAIN(FolderRefusalTest)
#include "tst_folder_refusal.moc"
