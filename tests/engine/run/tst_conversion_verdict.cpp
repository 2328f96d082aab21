/*
 * Drives finishConversion with a table of cases: what ffmpeg last wrote, whether progress was seen
 * and how the process ended, against the row state and error text that must come back.
 * decidesTheOutcome_data fills the table and Qt Test runs decidesTheOutcome once per row, so the
 * cells have to follow the order and types of the columns. Texts are compared in full, down to the
 * line ends.
 */
#include "engine/run/ConversionVerdict.h"

#include <QTest>

#include <csignal>

// Qt's meta-type system has to know ChildExit before a table column can hold it and QFETCH can
// read it back.
Q_DECLARE_METATYPE(ChildExit)

// How a conversion ended: Completed only when ffmpeg reported progress and exited with
// status 0; otherwise an error text that says why.
class ConversionVerdictTest : public QObject
{
    Q_OBJECT

private slots:
    void decidesTheOutcome_data()
    {
        QTest::addColumn<QByteArray>("lastChunk");
        QTest::addColumn<bool>("progressSeen");
        QTest::addColumn<ChildExit>("exit");
        QTest::addColumn<RowState>("rowState");
        QTest::addColumn<QString>("errorText");

        // The fields are read as: exited by itself, exit status, ending signal. The status 0 of
        // killed must therefore not pass for success.
        const ChildExit success {true, 0, 0};
        const ChildExit failure {true, 1, 0};
        const ChildExit killed {false, 0, SIGKILL};
        const QByteArray banner = "FFmpeg version SVN-r15815, Copyright (c) 2000-2008 Fabrice Bellard, et al.\n"
                                  "  built on Nov 22 2008 04:50:52, gcc: 4.2.4 (mingw32-2)";
        const QByteArray progress = "size=     512kB time=00:00:01.00 bitrate= 300kbits/s speed=1.1x\r";

        QTest::newRow("progress seen, exit 0") << QByteArray("video:7kB audio:32kB\n") << true << success
                                               << RowState::Completed << "";
        QTest::newRow("progress seen, then a complaint and exit 1")
            << QByteArray("Error writing trailer: No space left on device\nConversion failed!\n") << true << failure
            << RowState::Failed
            << "ffmpeg ended with exit status 1 before it finished.\n"
               "Error writing trailer: No space left on device\nConversion failed!\n";
        QTest::newRow("killed mid-run, progress last") << progress << true << killed << RowState::Failed
                                                       << "ffmpeg was stopped by signal 9 (Killed) before it "
                                                          "finished.\n" + QString::fromLatin1(progress);
        // With a complaint after it, the progress line is dropped up to its carriage return. In
        // the row above nothing follows it, so it stays in the text.
        QTest::newRow("a complaint read with the progress line before it")
            << progress + "Error writing trailer\r\n" << true << failure << RowState::Failed
            << "ffmpeg ended with exit status 1 before it finished.\nError writing trailer\r\n";
        QTest::newRow("killed before a word") << QByteArray() << false << killed << RowState::Failed
                                              << "ffmpeg was stopped by signal 9 (Killed) before it finished.";
        QTest::newRow("exit 0 without progress or a word") << QByteArray() << false << success << RowState::Failed
                                                            << "ffmpeg ended without converting anything.";
        // Blank output counts as none: the spaces and the line feed are left out, and the sentence
        // ends without a line break.
        QTest::newRow("exit 1 without a word") << QByteArray("  \n") << false << failure << RowState::Failed
                                               << "ffmpeg ended with exit status 1 before it finished.";
        QTest::newRow("complaint after the banner") << banner + "\nUnknown encoder 'libfaac'\n" << false << failure
                                                    << RowState::Failed << "\nUnknown encoder 'libfaac'\n";
        // The text starts right after the first "(mingw32-2)", line feed included; cutting at the
        // last one would lose the complaint.
        QTest::newRow("first banner end counts") << banner + "\n(mingw32-2)\n" << false << failure
                                                 << RowState::Failed << "\n(mingw32-2)\n";
        QTest::newRow("no banner: the whole chunk")
            << QByteArray("  Stream #0:1 -> #0:1 (mp2 (native) -> ? (libfaac))\nUnknown encoder 'libfaac'\n") << false
            << failure << RowState::Failed
            << "  Stream #0:1 -> #0:1 (mp2 (native) -> ? (libfaac))\nUnknown encoder 'libfaac'\n";
        // Valid UTF-8 is decoded, so C3 A9 gives one é, while the lone FF becomes U+00FF and the
        // text around it survives.
        QTest::newRow("UTF-8 file name and a stray byte")
            << QByteArray("/vid\xc3\xa9os/a.avi: Permission denied \xff\n") << false << failure << RowState::Failed
            << QString::fromUtf8("/vidéos/a.avi: Permission denied ") + QChar(0xff) + "\n";
    }

    void decidesTheOutcome()
    {
        QFETCH(QByteArray, lastChunk);
        QFETCH(bool, progressSeen);
        QFETCH(ChildExit, exit);
        QFETCH(RowState, rowState);
        QFETCH(QString, errorText);

        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(finishConversion(lastChunk, progressSeen, exit), (ConversionOutcome {rowState, errorText}));
    }
};

QTEST_GUILESS_MAIN(ConversionVerdictTest)
#include "tst_conversion_verdict.moc"
