#include "TestSupport.h"

#include "engine/conversion/ConversionStart.h"
#include "engine/run/PartFile.h"
#include "list/RowCells.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

QString realConverterPath()
{
    // Gives an empty text when the search path has no ffmpeg; runRealConverter then fails at the
    // start.
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

namespace {

// A test pattern of the given size at 10 frames a second in MPEG-4, and a tone in MP2
// when the clip is to have sound.
QString makeClip(const QString &folder, const QString &fileName, int seconds, const QString &frameSize,
                 bool withSound, const QStringList &tags = {})
{
    const QString path = QDir(folder).filePath(fileName);
    const QString duration = QString::number(seconds);
    QStringList arguments {"-f", "lavfi", "-i", "testsrc=duration=" + duration + ":size=" + frameSize + ":rate=10"};
    // ffmpeg applies options to the next input or output named after them, so both inputs must
    // come before the codec and tag options, and the output path must be last.
    if (withSound)
        arguments << "-f" << "lavfi" << "-i" << "sine=frequency=440:duration=" + duration << "-c:a" << "mp2";
    for (const QString &tag : tags)
        arguments << "-metadata" << tag;
    return runRealConverter(arguments << "-c:v" << "mpeg4" << path) ? path : QString();
}

} // namespace

bool runRealConverter(const QStringList &arguments, const QString &folder)
{
    QProcess ffmpeg;
    // ffmpeg writes its errors to standard error; merging the channels lets readAll below pick
    // them up for the log.
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.setWorkingDirectory(folder);
    // Without -nostdin ffmpeg could wait for keys, and without -y it would not replace an existing
    // file.
    ffmpeg.start(realConverterPath(), QStringList {"-nostdin", "-hide_banner", "-loglevel", "error", "-y"} + arguments);
    // Waits up to three minutes. False covers both a run that takes longer and a program that
    // could not be started, so the exit status is looked at only after a finished run.
    const bool finished = ffmpeg.waitForFinished(180000);
    if (!finished || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        qWarning("ffmpeg %s failed: %s", qPrintable(arguments.join(u' ')), ffmpeg.readAll().constData());
        return false;
    }
    return true;
}

QString makeTestClip(const QString &folder, const QString &fileName, int seconds, const QString &frameSize)
{
    return makeClip(folder, fileName, seconds, frameSize, true);
}

QString makeTaggedClip(const QString &folder, const QString &fileName, const QStringList &tags)
{
    return makeClip(folder, fileName, 1, QStringLiteral("64x48"), true, tags);
}

QString makeSilentClip(const QString &folder, const QString &fileName, int seconds)
{
    return makeClip(folder, fileName, seconds, QStringLiteral("64x48"), false);
}

Configuration aviChoices(const QString &outputFolder, const QString &frameWidth, const QString &frameHeight)
{
    Configuration c;
    c.outputFolder = outputFolder;
    c.formatIndex = 8;     // AVI
    c.videoCodecIndex = 1; // "mpeg4 -vtag XVID"
    c.frameWidth = frameWidth;
    c.frameHeight = frameHeight;
    c.frameRate = "25";
    c.videoBitrate = "800";
    c.audioCodecIndex = 1; // MP3
    c.channelsIndex = 3;   // Stereo
    c.sampleRate = "44100";
    c.audioBitrate = "128";
    return c;
}

Configuration storedPanelChoices(int format, int videoCodec, int audioCodec, int showAll)
{
    Configuration c;
    c.formatIndex = format;
    c.videoCodecIndex = videoCodec;
    c.audioCodecIndex = audioCodec;
    c.showAll = showAll;
    c.frameWidth = "640";
    c.frameHeight = "480";
    c.frameRate = "29.97";
    c.videoBitrate = "1200";
    c.channelsIndex = 4;
    c.sampleRate = "48000";
    c.audioBitrate = "192";
    return c;
}

QStringList optionFields(const Configuration &c)
{
    // The channels entry is a list position, not a channel count. For storedPanelChoices this
    // gives 640, 480, 29.97, 1200, 4, 48000, 192.
    return {c.frameWidth, c.frameHeight, c.frameRate, c.videoBitrate, QString::number(c.channelsIndex),
            c.sampleRate, c.audioBitrate};
}

const ConverterCapabilities &installedCapabilities()
{
    // Asked on the first call and kept until the process ends, so a search path changed later has
    // no effect on the answer.
    static const ConverterCapabilities capabilities = askConverterCapabilities();
    return capabilities;
}

void appendProbed(ConversionList &list, const QStringList &paths)
{
    for (const QString &path : paths)
        list.appendRow(probedRow(displayNameOf(path), path));
}

QString shownFileSize(const QString &path)
{
    // QFileInfo gives size 0 for a missing file, so the result is then the text for 0 bytes and
    // not a sign of failure.
    return sizeText(quint64(QFileInfo(path).size()));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFileBytes(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A write that takes fewer bytes than given counts as a failure too.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray paddedText(const QByteArray &head, const QByteArray &comment, const QByteArray &tail)
{
    QByteArray text = head;
    while (text.size() < 2048)
        text += comment + "\n";
    return text + tail;
}

QByteArray concatenationList(const QByteArray &fileName)
{
    return paddedText("ffconcat version 1.0\n", "# more", "file " + fileName + "\n");
}

QList<QStringList> readTableRows(const QString &path, qsizetype fieldCount)
{
    QList<QStringList> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // The line is trimmed first, so an indented "#" also starts a comment.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        QStringList fields = line.split(u'|');
        // One row with a wrong number of fields drops the rows read so far as well, so a mistyped
        // table shows up as empty instead of as a few missing cases.
        if (fields.size() != fieldCount)
            return {};
        for (QString &field : fields)
            field = field.trimmed();
        rows.append(fields);
    }
    return rows;
}

QStringList childProcessIds(const QString &process)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(process);
    QByteArray children;
    // The kernel lists children under the thread that started them, so the lists of all the
    // threads are joined. The blank keeps the last id of one thread apart from the first of the
    // next: 12 and 34 must not become 1234.
    for (const QString &thread : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        children += fileBytes(QStringLiteral("%1/%2/children").arg(tasks, thread)) + ' ';
    QStringList ids;
    for (const QByteArray &id : children.simplified().split(' ')) {
        // Splitting an empty text still gives one empty piece, which is what a process without
        // children comes to.
        if (!id.isEmpty())
            ids << QString::fromLatin1(id);
    }
    return ids;
}

QString writeStandIn(const QString &folder, const QString &fileName, const QByteArray &body)
{
    const QString path = QDir(folder).filePath(fileName);
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly) || script.write("#!/bin/sh\n" + body) < 0)
        return QString();
    // Closing writes out what is still buffered and has to come before the script is run, since
    // Linux refuses to execute a file that is open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QMap<QString, QByteArray> folderSnapshot(const QString &root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // A file that cannot be opened gets the "/" of a folder.
        const bool readable = !it.fileInfo().isDir() && file.open(QIODevice::ReadOnly);
        entries.insert(QDir(root).relativeFilePath(file.fileName()), readable ? file.readAll() : QByteArray("/"));
    }
    return entries;
}

// Whether the variable was set is noted separately, because qgetenv gives an empty value both for
// an unset variable and for an empty one. Only the pointer to the name is kept, so the name must
// outlive the object; a string literal does.
EnvironmentOverride::EnvironmentOverride(const char *name, const QString &value)
    : name(name), wasSet(qEnvironmentVariableIsSet(name)), previous(qgetenv(name))
{
    // A null text and an empty one differ here: QString() unsets the variable, while "" sets it to
    // nothing.
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value.toLocal8Bit());
}

EnvironmentOverride::~EnvironmentOverride()
{
    if (wasSet)
        qputenv(name, previous);
    else
        qunsetenv(name);
}

WorkerStart workerStartFor(ConversionHost *host, RowTicket ticket, const FittedCommand &command, quint32 seconds)
{
    QFile::remove(command.composed.outputPath);
    QString failure;
    std::shared_ptr<PartFile> output = PartFile::reserveFor(command.composed.outputPath, failure);
    // Ending the process here means that a caller never gets a start without a reserved output.
    if (!output)
        qFatal("%s", qPrintable(failure));
    // The plan writes to the path that the reserved output names, and the output goes into the
    // start along with it.
    return {host, ticket, planWritingInto(PassPlan {command}, output->finalPath()), seconds, output};
}
