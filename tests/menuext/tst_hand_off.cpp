/*
 * Pins how selected files become the arguments handed to the program: the format token, the
 * deepest folder that holds all the files, with a final slash, and then the names below that
 * folder in the order given. A second table covers the step before it, from a file manager's URIs
 * to local paths. The files named in the rows are not created here, so the results have to come
 * from the text alone.
 */
#include "menuext/HandOff.h"

#include <QTest>

class HandOffTest : public QObject
{
    Q_OBJECT

private slots:
    void composesHandOffArguments_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("currentFolder");
        QTest::addColumn<QStringList>("expected"); // after the format token

        const QString here = QStringLiteral("/home/u/Videos");
        QTest::newRow("one file") << QStringList {"/home/u/a.mp4"} << here
                                  << QStringList {"/home/u/", "a.mp4"};
        QTest::newRow("one folder, given order") << QStringList {"/m/z.avi", "/m/a.avi", "/m/k.avi"} << here
                                                 << QStringList {"/m/", "z.avi", "a.avi", "k.avi"};
        QTest::newRow("names relative to the current folder") << QStringList {"a.mp4", "b c.mp4"} << here
                                                               << QStringList {"/home/u/Videos/", "a.mp4", "b c.mp4"};
        // The separator is not doubled when the current folder already ends in one.
        QTest::newRow("current folder with final separator") << QStringList {"a.mp4"} << "/home/u/Videos/"
                                                             << QStringList {"/home/u/Videos/", "a.mp4"};
        // The step back is resolved in the text, so "sub" leaves no trace in the folder or the
        // name.
        QTest::newRow("dot steps resolved") << QStringList {"./a.mp4", "sub/../b.mp4"} << here
                                            << QStringList {"/home/u/Videos/", "a.mp4", "b.mp4"};
        // The relative name is made absolute first: /home/u/Videos/a.mp4 and /home/u/Music/b.mp3
        // then share /home/u/, and the names keep the folder below it.
        QTest::newRow("relative and absolute mixed") << QStringList {"a.mp4", "/home/u/Music/b.mp3"} << here
                                                     << QStringList {"/home/u/", "Videos/a.mp4", "Music/b.mp3"};
        QTest::newRow("sibling folders") << QStringList {"/d/x/1.mp4", "/d/y/2.mp4"} << here
                                         << QStringList {"/d/", "x/1.mp4", "y/2.mp4"};
        QTest::newRow("folder and its subfolder") << QStringList {"/d/sub/deep/1.mp4", "/d/2.mp4"} << here
                                                  << QStringList {"/d/", "sub/deep/1.mp4", "2.mp4"};
        // The two paths have the characters "/d/ab" in common, but the shared part has to end at a
        // separator, which leaves /d/.
        QTest::newRow("folders sharing a name prefix") << QStringList {"/d/abc/1.mp4", "/d/abd/2.mp4"} << here
                                                       << QStringList {"/d/", "abc/1.mp4", "abd/2.mp4"};
        // The first path is a prefix of the second, yet it is a file here. Its folder is /d/, so
        // that is what the two share.
        QTest::newRow("folder named like a file") << QStringList {"/d/a.mp4", "/d/a.mp4/b.mp4"} << here
                                                  << QStringList {"/d/", "a.mp4", "a.mp4/b.mp4"};
        QTest::newRow("nothing shared but the root") << QStringList {"/a/1.mp4", "/b/2.mp4"} << here
                                                     << QStringList {"/", "a/1.mp4", "b/2.mp4"};
        QTest::newRow("file in the root") << QStringList {"/1.mp4"} << here << QStringList {"/", "1.mp4"};
        // Duplicates are not merged; the list goes on as it was selected.
        QTest::newRow("repeated file kept") << QStringList {"/m/a.mp4", "/m/a.mp4"} << here
                                            << QStringList {"/m/", "a.mp4", "a.mp4"};
        // Names go on as separate arguments and not through a shell, so nothing is quoted or
        // escaped, and a leading dash stays too.
        QTest::newRow("hostile names verbatim")
            << QStringList {"/m/-e", "/m/a\nb.mp4", "/m/\"q\" 'q' $HOME `id`.mp4", "/m/back\\slash.mp4"} << here
            << QStringList {"/m/", "-e", "a\nb.mp4", "\"q\" 'q' $HOME `id`.mp4", "back\\slash.mp4"};
        // Without files there is no shared folder either, so the folder argument is missing and
        // not empty.
        QTest::newRow("no files: token only") << QStringList {} << here << QStringList {};
        // The root has no name to hand over. It is dropped before the shared folder is worked out,
        // otherwise that would be "/" and not "/m/".
        QTest::newRow("the root is no file") << QStringList {"/", "/m/a.mp4"} << here
                                             << QStringList {"/m/", "a.mp4"};
    }

    void composesHandOffArguments()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, currentFolder);
        QFETCH(QStringList, expected);
        // A token with a blank in it, to show that it stays one argument.
        const QString token = QStringLiteral("ogg -vn");
        QCOMPARE(handOffArguments(token, paths, currentFolder), QStringList {token} + expected);
    }

    void takesLocalPathsFromUris_data()
    {
        QTest::addColumn<QStringList>("uris");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("plain") << QStringList {"file:///m/a.mp4"} << QStringList {"/m/a.mp4"};
        // Decoding happens once: %25 gives a bare percent sign, and the "e" after it stays plain
        // text.
        QTest::newRow("percent-encoded")
            << QStringList {"file:///m/a%20b%0Ac%22d%25e%60f%5Cg.mp4"} << QStringList {"/m/a b\nc\"d%e`f\\g.mp4"};
        // The plus sign has to stay a plus; reading it as a blank belongs to web forms and not to
        // file URIs.
        QTest::newRow("characters left unencoded") << QStringList {"file:///m/it's$HOME(1)&=+,@:!*.mp4"}
                                                   << QStringList {"/m/it's$HOME(1)&=+,@:!*.mp4"};
        QTest::newRow("UTF-8") << QStringList {"file:///m/Vid%C3%A9o.mp4"} << QStringList {"/m/Vidéo.mp4"};
        // Unencoded, # would start a fragment and ? a query, and the name would be cut there.
        QTest::newRow("encoded hash and question mark")
            << QStringList {"file:///m/%23a%3F.mp4"} << QStringList {"/m/#a?.mp4"};
        // URIs of other schemes are dropped without an error, even the trash one, whose path looks
        // like a local one.
        QTest::newRow("other places left out")
            << QStringList {"sftp://host/m/a.mp4", "file:///m/b.mp4", "trash:///c.mp4"} << QStringList {"/m/b.mp4"};
        QTest::newRow("none") << QStringList {} << QStringList {};
    }

    void takesLocalPathsFromUris()
    {
        QFETCH(QStringList, uris);
        QFETCH(QStringList, expected);
        QCOMPARE(localPathsFromUris(uris), expected);
    }
};

QTEST_GUILESS_MAIN(HandOffTest)
#include "tst_hand_off.moc"
