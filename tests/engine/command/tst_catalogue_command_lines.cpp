// The command line of every codec entry of the catalogue, text and arguments, byte for
// byte as catalogue_command_lines.jsonl holds them.

#include "catalogue/CodecLookup.h"
#include "catalogue/OutputFormats.h"
#include "engine/command/CommandLineBuilder.h"
#include "engine/command/CommandRendering.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <set>

// Qt Test keeps the cells of a data table as values of registered types, so the Configuration
// column needs this. It stands outside the unnamed namespace because the macro specialises a
// template of Qt.
Q_DECLARE_METATYPE(Configuration)

namespace {

// One line of the data file: the choices and the input that go into the builder, and the text and
// arguments that have to come out.
struct PinnedLine
{
    Configuration choices;
    QString inputPath;
    QString text;
    QStringList arguments;
};

// A key that is missing or of another JSON type gives 0 or an empty string without any error. The
// numbers here must therefore be JSON numbers and the texts JSON strings: showAll written as true
// would be read as 0.
Configuration choicesOf(const QJsonObject &object)
{
    Configuration c;
    c.outputFolder = object["outputFolder"].toString();
    c.showAll = object["showAll"].toInt();
    c.formatIndex = object["formatIndex"].toInt();
    c.videoCodecIndex = object["videoCodecIndex"].toInt();
    c.audioCodecIndex = object["audioCodecIndex"].toInt();
    c.frameWidth = object["frameWidth"].toString();
    c.frameHeight = object["frameHeight"].toString();
    c.frameRate = object["frameRate"].toString();
    c.videoBitrate = object["videoBitrate"].toString();
    c.channelsIndex = object["channelsIndex"].toInt();
    c.sampleRate = object["sampleRate"].toString();
    c.audioBitrate = object["audioBitrate"].toString();
    return c;
}

// Lines beginning with "#" explain the file.
QList<PinnedLine> readPinnedLines()
{
    // A file that cannot be opened gives an empty list rather than an error; the check in
    // composesThePinnedLine_data() turns that into a failure.
    QList<PinnedLine> lines;
    QFile file(QStringLiteral(TEST_DATA_DIR "/catalogue_command_lines.jsonl"));
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.startsWith('#'))
            continue;
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        lines.append({choicesOf(object["choices"].toObject()), object["input"].toString(), object["text"].toString(),
                      object["arguments"].toVariant().toStringList()});
    }
    return lines;
}

// An entry of a codec list: "Show all" or not, the format (for "Show all" any), the kind
// and the position.
using CodecEntry = std::tuple<bool, int, StreamKind, int>;

} // namespace

class CatalogueCommandLinesTest : public QObject
{
    Q_OBJECT

private:
    // Read once, when the test object is made, and shared by both tests.
    QList<PinnedLine> pinned = readPinnedLines();

private slots:
    void coversEveryCodecEntry()
    {
        std::set<CodecEntry> covered;
        for (const PinnedLine &line : pinned) {
            const Configuration &c = line.choices;
            // Under "Show all" the codec lists do not depend on the format, so such lines are all
            // filed under format 0. The loop over "Show all" below looks them up under the same 0.
            const int format = c.showAll ? 0 : c.formatIndex;
            // Each pinned line covers two entries, its video codec and its audio codec, so the
            // file needs no line for every pair of them.
            covered.insert({c.showAll == 1, format, StreamKind::Video, c.videoCodecIndex});
            covered.insert({c.showAll == 1, format, StreamKind::Audio, c.audioCodecIndex});
        }
        // The sizes come from the catalogue itself, so a codec added there fails this test until a
        // line is pinned for it.
        for (const StreamKind kind : {StreamKind::Video, StreamKind::Audio}) {
            for (int format = 0; format < outputFormatCount; ++format) {
                for (int position = 0; position < codecListSize(kind, format, false); ++position)
                    QVERIFY2(covered.contains({false, format, kind, position}),
                             qPrintable(QStringLiteral("format %1, position %2").arg(format).arg(position)));
            }
            for (int position = 0; position < codecListSize(kind, 0, true); ++position)
                QVERIFY2(covered.contains({true, 0, kind, position}),
                         qPrintable(QStringLiteral("Show all, position %1").arg(position)));
        }
    }

    void composesThePinnedLine_data()
    {
        QTest::addColumn<Configuration>("choices");
        QTest::addColumn<QString>("inputPath");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("arguments");

        QVERIFY(!pinned.isEmpty());
        for (const PinnedLine &line : pinned) {
            const Configuration &c = line.choices;
            // The input path is part of the tag because lines may share all their choices. It is
            // filled in last, so that a "%1" within a path is not taken for a place to fill.
            const QString tag = QStringLiteral("%1%2, video %3, audio %4: %5")
                                    .arg(outputFormats[std::size_t(c.formatIndex)].displayName)
                                    .arg(c.showAll ? u" (Show all)" : u"")
                                    .arg(c.videoCodecIndex)
                                    .arg(c.audioCodecIndex)
                                    .arg(line.inputPath);
            QTest::newRow(qPrintable(tag)) << c << line.inputPath << line.text << line.arguments;
        }
    }

    void composesThePinnedLine()
    {
        QFETCH(Configuration, choices);
        QFETCH(QString, inputPath);
        QFETCH(QString, text);
        QFETCH(QStringList, arguments);

        const ConverterCommand command = renderCommand(buildCommandLine(choices, inputPath));
        QCOMPARE(command.text, text);
        QCOMPARE(command.arguments, arguments);
        // The output path is expected as the last argument, where ffmpeg takes the file to write.
        QCOMPARE(command.outputPath, arguments.last());
    }
};

QTEST_GUILESS_MAIN(CatalogueCommandLinesTest)
#include "tst_catalogue_command_lines.moc"
