#include "engine/JobScheduler.h"

#include "engine/CommandLineBuilder.h"
#include "engine/CommandRendering.h"
#include "engine/ConverterAdaptation.h"
#include "engine/RunCounters.h"
#include "list/ConversionList.h"
#include "list/MediaProbe.h"
#include "platform/Desktop.h"
#include "settings/Configuration.h"

#include <QCoreApplication>
#include <QPushButton>

using namespace std::chrono_literals;

namespace {

constexpr auto schedulerPeriod = 1000ms;
constexpr auto bannerPeriod = 30ms;

} // namespace

JobScheduler::JobScheduler(QWidget &owner, Configuration &configuration, const ConverterCapabilities &converter,
                           ConversionList &list, RunCounters &run, Desktop &desktop, QPushButton &conversionButton,
                           WorkerStarter startWorker)
    : owner(owner)
    , configuration(configuration)
    , converter(converter)
    , list(list)
    , run(run)
    , desktop(desktop)
    , conversionButton(conversionButton)
    , startWorker(std::move(startWorker))
{
    schedulerTimer.setInterval(schedulerPeriod);
    bannerTimer.setInterval(bannerPeriod);
    connect(&schedulerTimer, &QTimer::timeout, this, [this] { OnTimer(schedulerTimerId); });
    connect(&bannerTimer, &QTimer::timeout, this, [this] { OnTimer(bannerTimerId); });
}

JobScheduler::~JobScheduler()
{
    // The program itself ends without destroying the window; this is for the windows
    // that tests bring up and tear down. Workers still hold this host.
    if (run.conversionActive != 0)
        stopAllConversions();
    while (run.runningCount > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void JobScheduler::OnConversion()
{
    if (run.conversionActive == 1) {
        stopAllConversions();
        return;
    }
    const QString caption = QStringLiteral("Tavrin Media Converter");
    if (configuration.outputFolder.isEmpty()) {
        desktop.showMessage(&owner, caption, QStringLiteral("Please, select the path for saving!"),
                            Desktop::MessageIcon::Information);
        return;
    }
    if (list.rows().count() == 0) {
        desktop.showMessage(&owner, caption, QStringLiteral("Please, add files!"),
                            Desktop::MessageIcon::Information);
        return;
    }
    run.beginRun();
    conversionButton.setText(QStringLiteral("Cancel"));
    schedulerTimer.start();
    bannerTimer.start();
}

void JobScheduler::OnTimer(int timerId)
{
    if (timerId == schedulerTimerId) {
        if (mayStartMoreRows(run.runningCount, configuration.processLimit) && run.conversionActive == 1)
            startQueuedRows();
    } else if (timerId == bannerTimerId) {
        emit bannerStep();
    }
}

void JobScheduler::startQueuedRows()
{
    const int rowCount = list.rows().count();
    for (int row = 0; row < rowCount; ++row) {
        const ConversionRow &waiting = list.rows().at(row);
        if (waiting.rowState != RowState::Ready)
            continue;
        const StructuredCommand composed = buildCommandLine(configuration, waiting.inputPath);
        const ConverterAdaptation fitted =
            adaptToConverter(composed, converter, describesAudio(waiting.mediaInfo));
        list.startRow(row, composed.outputPath);
        if (!fitted.refusal.isEmpty()) {
            list.finishRow(row, failedConversion(fitted.refusal));
            continue;
        }
        // The text stays the line the builder composed; only what runs is fitted.
        WorkerStart start {this, RowTicket {row, run.runNumber},
                           renderCommand(composed, fitted.command),
                           waiting.durationSeconds};
        run.lastStartedRow = row;
        // Counted before the worker can end, and taken back when it never started.
        ++run.runningCount;
        if (!startWorker(std::move(start))) {
            --run.runningCount;
            list.finishRow(row, failedConversion(
                                    QStringLiteral("The conversion could not be started: no worker "
                                                   "thread could be created.")));
            continue;
        }
        if (run.runningCount == configuration.processLimit)
            break;
    }
    if (run.runningCount == 0)
        stopAllConversions();
}

void JobScheduler::stopAllConversions()
{
    run.conversionActive = 0;
    run.lastStartedRow = 0;
    conversionButton.setText(QStringLiteral("Conversion"));
    schedulerTimer.stop();
    bannerTimer.stop();
    emit runEnded();
    for (int row = 0; row < list.rows().count(); ++row) {
        if (list.rows().at(row).rowState == RowState::Converting)
            list.putBackToReady(row);
    }
}

bool JobScheduler::isRunOver(quint64 runNumber) const
{
    return run.isRunOver(runNumber);
}

void JobScheduler::applyForCurrentRun(RowTicket ticket, const std::function<void()> &change)
{
    QMetaObject::invokeMethod(
        this,
        [&] {
            if (!run.isRunOver(ticket.runNumber))
                change();
        },
        Qt::BlockingQueuedConnection);
}

void JobScheduler::showProgress(RowTicket ticket, const QString &newSizeText, int percent)
{
    applyForCurrentRun(ticket, [&] { list.showProgress(ticket.row, newSizeText, percent); });
}

void JobScheduler::finishRow(RowTicket ticket, const ConversionOutcome &outcome)
{
    applyForCurrentRun(ticket, [&] { list.finishRow(ticket.row, outcome); });
}

void JobScheduler::workerEnded()
{
    --run.runningCount;
}
