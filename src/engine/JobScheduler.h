#pragma once

#include "engine/ConversionHost.h"
#include "engine/ConversionWorker.h"

#include <QObject>
#include <QTimer>

#include <functional>

class ConversionList;
class Desktop;
class QPushButton;
class QWidget;
struct Configuration;
struct ConverterCapabilities;
struct RunCounters;

// Conversion runs: "Conversion" starts one, and once a second the scheduler starts the
// Ready rows from the top of the list, each in a worker thread of its own, until
// processLimit conversions run at once. A run ends at the first tick at which nothing
// runs and nothing could be started, or when it is cancelled.
//
// Workers report here from their own threads; each change is carried out on the
// user-interface thread while the worker waits, and only while the worker's run is still
// the current one. The user-interface thread never waits for a worker.
class JobScheduler final : public QObject, public ConversionHost
{
    Q_OBJECT

public:
    using WorkerStarter = std::function<bool(WorkerStart)>;

    static constexpr int schedulerTimerId = 7;
    static constexpr int bannerTimerId = 9;

    // converter: what the installed ffmpeg can do; each row's command is fitted to it,
    // and a row that cannot work with it ends "Error" before any child starts.
    JobScheduler(QWidget &owner, Configuration &configuration, const ConverterCapabilities &converter,
                 ConversionList &list, RunCounters &run, Desktop &desktop, QPushButton &conversionButton,
                 WorkerStarter startWorker = startConversionWorker);
    // Stops the run and lets the workers that are still alive finish their reports.
    ~JobScheduler() override;

    // "Conversion" and the Enter key: starts a run, or cancels the one in progress.
    void OnConversion();
    void OnTimer(int timerId);
    // Ends the run: rows still converting go back to Ready; their workers stop their
    // children at their next read.
    void stopAllConversions();

    bool isRunOver(quint64 runNumber) const override;
    void showProgress(RowTicket ticket, const QString &newSizeText, int percent) override;
    void finishRow(RowTicket ticket, const ConversionOutcome &outcome) override;
    void workerEnded() override;

signals:
    // Timer 9: one step of the banner animation.
    void bannerStep();
    // The run is over: the banner shows its still picture again.
    void runEnded();

private:
    void startQueuedRows();
    // Runs the change on the user-interface thread, while the ticket's run is current.
    void applyForCurrentRun(RowTicket ticket, const std::function<void()> &change);

    QWidget &owner;
    Configuration &configuration;
    const ConverterCapabilities &converter;
    ConversionList &list;
    RunCounters &run;
    Desktop &desktop;
    QPushButton &conversionButton;
    WorkerStarter startWorker;
    QTimer schedulerTimer;
    QTimer bannerTimer;
};
