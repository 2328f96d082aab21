/*
 * Asks a child process to read a media file and turns its answer into a MediaRecord. Each request
 * is one line of JSON holding the path, and the reply is one line holding the record. The child is
 * kept between calls to examine and replaced once it no longer runs. Trouble with starting,
 * waiting or parsing comes back as a failed record that says why.
 */
#include "media/ProbeHelper.h"

#include "platform/ChildRunner.h"
#include "platform/ProgramFolder.h"

#include <QFileInfo>
#include <QJsonDocument>

namespace {

using namespace std::chrono_literals;
constexpr std::chrono::milliseconds examinationTimeLimit = 30s;

constexpr QStringView helperName = u"tavrinmc-probe";

MediaRecord notExamined(const QString &path, const QString &why)
{
    return failedRecord(path, Examination::Failed, QStringLiteral("The file could not be examined: %1").arg(why));
}

QString whyItEnded(const ChildExit &exit)
{
    // Only one of the two numbers has meaning: an exit with status 3 names the 3, while a
    // segmentation fault names signal 11.
    if (exit.exitedNormally)
        return QStringLiteral("its reader ended with status %1.").arg(exit.exitStatus);
    return QStringLiteral("its reader crashed (signal %1).").arg(exit.signal);
}

} // namespace

QString probeHelperPath()
{
    // As TAVRINMC_FFMPEG names another ffmpeg.
    if (const QString chosen = qEnvironmentVariable("TAVRINMC_PROBE"); !chosen.isEmpty())
        return chosen;
    // Joined without a separator, so the folder has to end with one.
    const QString beside = runningProgramFolder() + helperName.toString();
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStringLiteral(TAVRINMC_PROBE_BUILD_PATH);
}

ProbeHelper::ProbeHelper(QString program) : program(std::move(program)) { }

// Defined here because the header only declares AnsweringChild, and unique_ptr needs the complete
// type to delete it.
ProbeHelper::~ProbeHelper() = default;

MediaRecord ProbeHelper::examine(const QString &path, std::stop_token stop)
{
    // A child that ended, timed out or was stopped during the last ask has given up its process,
    // so the next file gets a new one.
    if (!child || !child->isRunning())
        child = std::make_unique<AnsweringChild>(program, QStringList());
    if (!child->isRunning())
        return notExamined(path, child->whyNotStarted());

    // The path travels as JSON, so that no name can end the line early.
    QByteArray request = QJsonDocument(QJsonObject {{QLatin1StringView("path"), path}}).toJson(QJsonDocument::Compact);
    request += '\n';
    const AnsweringChild::Exchange exchange = child->ask(request, std::move(stop), QDeadlineTimer(examinationTimeLimit));
    switch (exchange.outcome) {
    case AnsweringChild::Outcome::Answered:
        break;
    case AnsweringChild::Outcome::Ended:
        return notExamined(path, whyItEnded(exchange.exit));
    case AnsweringChild::Outcome::TimedOut:
        return notExamined(path, QStringLiteral("it took longer than %1 seconds.")
                                     .arg(std::chrono::duration_cast<std::chrono::seconds>(examinationTimeLimit).count()));
    case AnsweringChild::Outcome::Stopped:
        return notExamined(path, QStringLiteral("it was stopped."));
    }
    const QJsonDocument answer = QJsonDocument::fromJson(exchange.answer);
    if (!answer.isObject()) {
        // An answer leaves the child running, so one that replies wrongly is dropped here, which
        // also kills its process.
        child.reset();
        return notExamined(path, QStringLiteral("its reader answered something else than a record."));
    }
    MediaRecord record = mediaRecordFromJson(answer.object());
    // The caller's own path stands, whatever the answer held.
    record.path = path;
    return record;
}

MediaRecord examineMedia(const QString &path, std::stop_token stop)
{
    ProbeHelper helper;
    return helper.examine(path, std::move(stop));
}
