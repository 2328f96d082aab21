#pragma once

#include "engine/converter/ConverterCapabilities.h"
#include "engine/run/OutputFile.h"
#include "engine/conversion/WorkerStart.h"
#include "list/ConversionList.h"
#include "list/FileProbe.h"
#include "settings/Configuration.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Helpers shared by the tests that run real programs.

// Makes a clip with video and audio in the folder with the real ffmpeg: a test pattern
// of the given size and a tone, lasting the given seconds. Returns its path, or an empty
// text when ffmpeg failed.
QString makeTestClip(const QString &folder, const QString &fileName, int seconds,
                     const QString &frameSize = QStringLiteral("64x48"));

// A clip of one second with sound whose tags are set as ffmpeg's -metadata sets them
// ("artist=AC/DC"); the file name's extension names a container that keeps them (.mkv).
QString makeTaggedClip(const QString &folder, const QString &fileName, const QStringList &tags);

// Runs the real ffmpeg with the arguments after "-nostdin -hide_banner -loglevel error -y",
// in the folder (the current one when empty), and waits for it; true when it succeeded.
// What it said when it failed goes to the test's log.
bool runRealConverter(const QStringList &arguments, const QString &folder = {});

// The same clip without sound.
QString makeSilentClip(const QString &folder, const QString &fileName, int seconds);

// Choices that convert to AVI with MPEG4 video (XviD tag) and stereo MP3 audio, as
// every ffmpeg build can, at the given frame size.
Configuration aviChoices(const QString &outputFolder, const QString &frameWidth, const QString &frameHeight);

// Stored panel choices with values that no option set preselects (640x480, 29.97, 1200,
// Surround, 48000, 192), so that every value a pick preselects shows.
Configuration storedPanelChoices(int format, int videoCodec, int audioCodec, int showAll);

// The option fields in the panel's order: frame width, frame height, frame rate, video
// bitrate, channels position, sample rate, audio bitrate.
QStringList optionFields(const Configuration &c);

// The real ffmpeg on the search path.
QString realConverterPath();

// What the ffmpeg of this machine can do, asked once for the whole test.
const ConverterCapabilities &installedCapabilities();

// Adds the files to the list as adding files does, each probed before the next.
void appendProbed(ConversionList &list, const QStringList &paths);

// The start of a worker that converts the command into its composed output path,
// reserved as a run reserves it once whatever had that name is removed.
WorkerStart workerStartFor(ConversionHost *host, RowTicket ticket, const FittedCommand &command, quint32 seconds);
// How the list shows the size of the file ("0.1 MB").
QString shownFileSize(const QString &path);

// The whole content of a file; empty when it cannot be read.
QByteArray fileBytes(const QString &path);

// Makes the file (or replaces its content) with the bytes; false when it cannot be written.
bool writeFileBytes(const QString &path, const QByteArray &content);

// Text over a kilobyte, so that a file's size alone does not make it Unsupported: the
// head, the comment line as often as it takes, then the tail.
QByteArray paddedText(const QByteArray &head, const QByteArray &comment, const QByteArray &tail);

// A concatenation list (ffconcat) over a kilobyte whose one entry is the file of that
// name beside it.
QByteArray concatenationList(const QByteArray &fileName);

// The rows of a table file: each line that is neither empty nor begins with "#", split at
// "|" into fields without their surrounding blanks. Empty when the file cannot be read or
// a row has another number of fields.
QList<QStringList> readTableRows(const QString &path, qsizetype fieldCount);

// The ids of the processes that the process ("self": this one) would have to reap, as the
// kernel lists them.
QStringList childProcessIds(const QString &process = QStringLiteral("self"));

// Writes an executable /bin/sh script with the body and returns its path; it stands in
// for ffmpeg where a test needs output that the real one will not give on demand.
QString writeStandIn(const QString &folder, const QString &fileName, const QByteArray &body);

// Every file and folder below root, hidden ones too, by path relative to root: a file's
// content, or "/" for a folder.
QMap<QString, QByteArray> folderSnapshot(const QString &root);

// Sets (or, for a null value, unsets) an environment variable for the lifetime of the
// object and restores it afterwards.
class EnvironmentOverride
{
public:
    EnvironmentOverride(const char *name, const QString &value);
    ~EnvironmentOverride();
    EnvironmentOverride(const EnvironmentOverride &) = delete;
    EnvironmentOverride &operator=(const EnvironmentOverride &) = delete;

private:
    const char *name;
    bool wasSet;
    QByteArray previous;
};
