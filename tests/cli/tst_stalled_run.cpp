// A stopped ffmpeg, as the terminal program tells it: after the stall time without
// progress a "stalled" event comes, nothing is killed, and the run goes on until the
// user ends it.

#include "cli/ConversionRun.h"
#include "cli/JsonReport.h"
#include "list/ConversionList.h"

#include "TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The children that convert: ffmpeg names its input, a probe helper does not.
QStringList conversionChildren()
{
    QStringList found;
    for (const QString &pid : childProcessIds()) {
        QFile commandLine("/proc/" + pid + "/cmdline");
        if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().contains("long.avi"))
            found << pid;
    }
    return found;
}

// Tells everything to a JSON report, and acts on the run as a user would: stops the child
// once it converts, and, once the row is reported stalled, checks that the child is
// still there and asks the run to end as Ctrl+C does.
class StoppingReport final : public RunReport
{
public:
    void started(int index, const ConversionRow &row) override { json.started(index, row); }
    void progressed(int index, const ConversionRow &row) override
    {
        json.progressed(index, row);
        const QStringList children = conversionChildren();
        if (stoppedChild.isEmpty() && children.size() == 1) {
            stoppedChild = children.first();
            ::kill(stoppedChild.toInt(), SIGSTOP);
        }
    }
    void stalled(int index, const ConversionRow &row) override
    {
        json.stalled(index, row);
        childAliveWhenStalled = childProcessIds().contains(stoppedChild);
        rowConvertingWhenStalled = row.rowState == RowState::Converting;
        ::kill(::getpid(), SIGINT);
        ::kill(stoppedChild.toInt(), SIGCONT);
    }
    void finished(int index, const ConversionRow &row) override { json.finished(index, row); }
    void runProgressed(const BatchProgress &progress) override { json.runProgressed(progress); }
    void ended(const RunSummary &summary) override { json.ended(summary); }

    JsonReport json;
    QString stoppedChild;
    bool childAliveWhenStalled = false;
    bool rowConvertingWhenStalled = false;
};

// Standard output goes to a file while the object lives.
class CapturedOutput
{
public:
    explicit CapturedOutput(const QString &path)
    {
        std::fflush(stdout);
        saved = ::dup(STDOUT_FILENO);
        const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(file, STDOUT_FILENO);
        ::close(file);
    }
    ~CapturedOutput()
    {
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
    }
    CapturedOutput(const CapturedOutput &) = delete;
    CapturedOutput &operator=(const CapturedOutput &) = delete;

private:
    int saved = -1;
};

} // namespace

class StalledRunTest : public QObject
{
    Q_OBJECT

private slots:
    void aStoppedConversionIsReportedStalled()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString clip = makeTestClip(folder.path(), "long.avi", 60, "320x240");
        QVERIFY(!clip.isEmpty());
        const EnvironmentOverride program("TAVRINMC_FFMPEG", realConverterPath());
        const Configuration choices = aviChoices(folder.path(), "320", "240");

        ConversionRun run(choices, installedCapabilities());
        run.setStallTime(std::chrono::milliseconds(600));
        StoppingReport report;
        RunSummary summary;
        const QString events = folder.filePath("events.jsonl");
        {
            const CapturedOutput captured(events);
            summary = run.run({{"long.avi", clip}}, report);
        }

        QVERIFY(!report.stoppedChild.isEmpty());
        QVERIFY(report.childAliveWhenStalled);
        QVERIFY(report.rowConvertingWhenStalled);
        QVERIFY(summary.interrupted);
        QVERIFY(childProcessIds().isEmpty());

        QStringList kinds;
        QJsonObject stalled;
        for (const QByteArray &line : fileBytes(events).split('\n')) {
            const QJsonObject event = QJsonDocument::fromJson(line).object();
            if (event.isEmpty())
                continue;
            if (kinds.isEmpty() || kinds.last() != event["event"].toString())
                kinds << event["event"].toString();
            if (event["event"] == "stalled")
                stalled = event;
        }
        // Progress may come again between the stall and the end.
        QCOMPARE(kinds.first(3), QStringList({"started", "progress", "stalled"}));
        QCOMPARE(kinds.last(), QString("summary"));
        QCOMPARE(stalled["file"].toString(), QString("long.avi"));
        QVERIFY2(stalled["message"].toString().startsWith("No progress since "), qPrintable(stalled["message"].toString()));
        QVERIFY(QDateTime::fromString(stalled["since"].toString(), Qt::ISODate).isValid());
    }
};

QTEST_GUILESS_MAIN(StalledRunTest)
#include "tst_stalled_run.moc"
