/*
 * Prepares each file up to its finished commands, then sends the plan through the ordinary
 * conversion steps with a runner that records commands instead of converting. Measurements and
 * border captures really run, because later commands take values from their results; other runs
 * are reported as completed. The recorded lines reach the report only when the steps end in
 * Completed, so a file that fails leaves no commands behind.
 */
#include "cli/DryRun.h"

#include "cli/ShellQuoting.h"
#include "engine/passes/BorderDetection.h"
#include "engine/conversion/ConversionStart.h"
#include "engine/conversion/ConversionSteps.h"
#include "list/FileProbe.h"
#include "media/ProbeHelper.h"
#include "platform/ChildRunner.h"

namespace {

// Progress of a measurement goes nowhere: a dry run shows no bar.
class SilentHost final : public ConversionHost
{
public:
    void showProgress(RowTicket, const ConversionProgress &) override {}
    void finishRow(RowTicket, const ConversionOutcome &) override {}
    void workerEnded(RowTicket) override {}
};

// Runs what only reads the source and shows every command in order; what would write (a
// first pass, the conversion) is shown and taken to succeed.
class DryRunSteps final : public StepRunner
{
public:
    DryRunSteps(const QString &converterPath, const QString &outputPath)
        : converterPath(converterPath)
        , outputPath(outputPath)
    {
    }

    std::optional<RunEnd> run(RunKind kind, const ConverterCommand &command, ConversionHost &progress) override
    {
        // Checked before the command is shown, so a refused command adds no line and ends the run
        // as a failed conversion.
        if (const std::optional<QString> refusal = commandLineRefusal(command))
            return RunEnd {failedConversion(*refusal), false, {}};
        show(command.arguments, kind == RunKind::Conversion);
        if (kind == RunKind::Measurement)
            return runAuxiliaryPass(progress, {}, 0, command, {});
        // Nothing was started here; the successful end lets the steps go on to the command that
        // follows a first pass.
        return RunEnd {{RowState::Completed, {}}, true, {}};
    }

    QByteArray capture(const QStringList &arguments) override
    {
        // Shown like the other commands but without a redirection, then really run, since its
        // result decides what comes later.
        show(arguments, false);
        return captureBorderPoint(arguments);
    }

    // No output exists to be measured; a second run for the target size is told by followingNote
    // instead.
    qint64 outputSize() const override { return 0; }
    bool stopRequested() const override { return false; }

    QString lines;

private:
    void show(const QStringList &arguments, bool writesOutput)
    {
        lines += shellCommandLine(converterPath, arguments);
        // With descriptor 3 the line ends in "3>" and the quoted output path, so a shell running
        // it opens the file that the command writes to.
        if (writesOutput)
            lines += QStringLiteral(" %1>%2").arg(sharedFileDescriptor).arg(shellQuoted(outputPath));
        lines += u'\n';
    }

    // Both strings are held by reference and must outlive the runner; dryRun keeps them in scope
    // until the steps have returned.
    const QString &converterPath;
    const QString &outputPath;
};

// What a run decides only once it has seen a result.
QString followingNote(const PassPlan &plan)
{
    // Each note starts with "#", so a shell given the listing skips it.
    QString note;
    if (plan.targetSize)
        note += QStringLiteral("#   should the output come out over the target size, the conversion runs once more "
                               "at a lower bitrate\n");
    if (plan.fallback)
        note += QStringLiteral("#   should the hardware encoder fail before converting anything, the conversion runs "
                               "again with the software encoder %1\n")
                    .arg(plan.fallback->conversion.composed.video.encoder->name);
    return note;
}

} // namespace

DryRunReport dryRun(const Configuration &configuration, const ConverterCapabilities &converter,
                    const QList<NamedFile> &files, const QString &converterPath)
{
    DryRunReport report;
    ProbeHelper probe;
    for (const NamedFile &file : files) {
        ConversionRow row = file.refusal.isEmpty() ? probedRow(file.displayName, file.path, probe)
                                                   : refusedRow(file.displayName, file.path, file.refusal);
        row.outputSubfolder = file.outputSubfolder;
        // An empty failure means the file may go on; each later stage runs only while it is empty
        // and fills it when it refuses.
        QString failure = row.rowState == RowState::Failed ? row.errorText : QString();
        if (failure.isEmpty()) {
            const PreparedConversion prepared = prepareConversion(rowJob(row, configuration), row, converter);
            failure = prepared.refusal;
            if (failure.isEmpty()) {
                const QString outputPath = prepared.composedOutputPath();
                DryRunSteps steps(converterPath, outputPath);
                SilentHost host;
                const std::optional<ConversionOutcome> outcome = runConversionSteps(
                    planWritingInto(prepared.plan, outputPath), steps, host, prepared.mediaSeconds);
                if (outcome && outcome->rowState == RowState::Completed)
                    report.commands += steps.lines + followingNote(prepared.plan);
                else
                    failure = outcome ? outcome->errorText : QStringLiteral("stopped");
            }
        }
        if (!failure.isEmpty())
            report.failures += QStringLiteral("%1: %2\n").arg(file.displayName, failure.section(u'\n', 0, 0));
    }
    return report;
}
