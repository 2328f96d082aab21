#pragma once

#include "engine/run/ConversionHost.h"
#include "engine/conversion/ConversionWorker.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <thread>

class Desktop;
class QWidget;
struct Configuration;
struct ConverterCapabilities;

// "Preview": a short sample of a row, converted with exactly the command its run would
// use, on a worker thread, into a temporary folder of the program's own, and opened in
// the desktop's player; a sample that fails is told with its reason. The folder goes
// with the runner, or at stopAll.
class PreviewRunner final : public QObject, public ConversionHost
{
    Q_OBJECT

public:
    PreviewRunner(QWidget &owner, Desktop &desktop, const Configuration &panel, const ConverterCapabilities &converter,
                  WorkerLauncher launchWorker = launchConversionWorker);
    // As stopAll.
    ~PreviewRunner() override;

    // Starts the sample of the row; refusals and failures are told in a message.
    void preview(const ConversionRow &row);
    // Stops every sample's child, waits for its worker, and removes the folder.
    void stopAll();

    void showProgress(RowTicket ticket, const ConversionProgress &progress) override;
    void finishRow(RowTicket ticket, const ConversionOutcome &outcome) override;
    void workerEnded(RowTicket ticket) override;

private:
    QString sampleFolder();
    void tellFailure(const QString &text);
    void openSample(const QString &path);

    QWidget &owner;
    Desktop &desktop;
    const Configuration &panel;
    const ConverterCapabilities &converter;
    WorkerLauncher launchWorker;
    std::unique_ptr<QTemporaryDir> folder;
    // By worker number: each sample's output, and the thread converting it.
    std::map<quint64, QString> outputs;
    std::map<quint64, std::jthread> workers;
    quint64 lastWorkerNumber = 0;
};
