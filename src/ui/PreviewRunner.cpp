/*
 * Converts a sample of a row on a worker thread, then opens the result or tells why it failed.
 * preview files the thread and its output path under a worker number, which the ticket brings back
 * with each report. finishRow and workerEnded only queue their work to this object's thread, so
 * the maps need no lock against the workers. The samples share one temporary folder, made at the
 * first preview and kept until stopAll.
 */
#include "ui/PreviewRunner.h"

#include "engine/conversion/ConversionStart.h"
#include "engine/conversion/PreviewSample.h"
#include "ui/Desktop.h"

#include <QDir>
#include <QPointer>

namespace {

const QString failureCaption = QStringLiteral("Preview");

} // namespace

PreviewRunner::PreviewRunner(QWidget &owner, Desktop &desktop, const Configuration &panel,
                             const ConverterCapabilities &converter, WorkerLauncher launchWorker)
    : owner(owner)
    , desktop(desktop)
    , panel(panel)
    , converter(converter)
    , launchWorker(std::move(launchWorker))
{
}

PreviewRunner::~PreviewRunner()
{
    stopAll();
}

QString PreviewRunner::sampleFolder()
{
    if (!folder)
        folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tavrinmc-preview-XXXXXX"));
    return folder->isValid() ? folder->path() : QString();
}

void PreviewRunner::tellFailure(const QString &text)
{
    desktop.showMessage(&owner, failureCaption, QStringLiteral("The preview could not be made.\n\n") + text,
                        Desktop::MessageIcon::Warning);
}

void PreviewRunner::openSample(const QString &path)
{
    // The answer can come after the runner is gone, hence the guarded pointer.
    desktop.openFile(&owner, path, [runner = QPointer<PreviewRunner>(this), path](bool opened) {
        if (runner && !opened)
            runner->tellFailure(QStringLiteral("No program opens \"%1\".").arg(path));
    });
}

void PreviewRunner::preview(const ConversionRow &row)
{
    const QString samples = sampleFolder();
    if (samples.isEmpty()) {
        tellFailure(QStringLiteral("No temporary folder could be made for it."));
        return;
    }
    const PreparedConversion prepared = preparePreview(rowJob(row, panel), row, converter, samples);
    // The number is used up only if the worker starts: after worker 4 the ticket says 5, and a
    // failed start leaves 5 for the next sample.
    const RowTicket ticket {row.id, 0, lastWorkerNumber + 1};
    StartedConversion started = startConversion(prepared, this, ticket, launchWorker);
    if (!started.worker) {
        tellFailure(started.failure);
        return;
    }
    workers.emplace(++lastWorkerNumber, std::move(*started.worker));
    outputs.emplace(lastWorkerNumber, started.outputPath);
}

void PreviewRunner::stopAll()
{
    // Each thread ends as soon as its child is stopped and reaped.
    workers.clear();
    // Clearing workers has joined the threads, so none still writes to the folder removed next.
    outputs.clear();
    folder.reset();
}

void PreviewRunner::showProgress(RowTicket, const ConversionProgress &)
{
}

void PreviewRunner::finishRow(RowTicket ticket, const ConversionOutcome &outcome)
{
    // The outcome is captured by copy, since the call runs after this method has returned.
    QMetaObject::invokeMethod(
        this,
        [this, ticket, outcome] {
            // A report still queued when stopAll ran finds no entry and is dropped. Numbers are
            // not reused, so it cannot match a later sample.
            const auto found = outputs.find(ticket.workerNumber);
            if (found == outputs.end())
                return;
            if (outcome.rowState != RowState::Completed)
                tellFailure(outcome.errorText);
            else
                openSample(outcome.outputPath.isEmpty() ? found->second : outcome.outputPath);
        },
        Qt::QueuedConnection);
}

void PreviewRunner::workerEnded(RowTicket ticket)
{
    // Erasing a jthread joins it, which the worker cannot do to itself.
    QMetaObject::invokeMethod(
        this,
        [this, ticket] {
            // The thread has nothing left to do but return.
            workers.erase(ticket.workerNumber);
            outputs.erase(ticket.workerNumber);
        },
        Qt::QueuedConnection);
}
