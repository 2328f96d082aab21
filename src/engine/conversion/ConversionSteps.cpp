/*
 * Runs a conversion's plan step by step on a private copy of it, where each step rewrites the
 * commands that later ones run: found borders add a crop, a measurement adds the loudness filter,
 * a first pass adds the second pass's options. A run that returns nothing was stopped and ends
 * everything at once; a preparing step whose outcome is not Completed ends the plan with that
 * outcome. Remarks gather in notes and reach the row only when the conversion completes.
 */
#include "engine/conversion/ConversionSteps.h"

#include "engine/passes/BorderDetection.h"
#include "engine/command/CommandRendering.h"
#include "engine/passes/LoudnessPass.h"
#include "engine/conversion/StagedProgress.h"
#include "engine/passes/TargetSize.h"

#include <QTemporaryDir>

namespace {

// Shares of the whole each run takes, roughly: a measurement only decodes, a first pass
// encodes fast.
constexpr double borderWeight = 0.05;
constexpr double measuringWeight = 0.3;
constexpr double firstPassWeight = 0.6;
constexpr double conversionWeight = 1.0;


// The options that tell the encoder which pass it runs and where the statistics go.
QStringList passOptions(PassSwitches switches, int pass, const QString &statistics)
{
    // x265 takes its pass and statistics file as one value, "pass=1:stats=...", where the switches
    // below hand them to ffmpeg itself.
    if (switches == PassSwitches::X265Params)
        return {QStringLiteral("-x265-params"), QStringLiteral("pass=%1:stats=%2").arg(pass).arg(statistics)};
    return {QStringLiteral("-pass"), QString::number(pass), QStringLiteral("-passlogfile"), statistics};
}

// The first pass: the video alone, encoded for its statistics and thrown away.
StructuredCommand firstPassCommand(const StructuredCommand &conversion, const QStringList &options)
{
    // Starting from the whole conversion keeps the input, the trim and the video filters, so the
    // statistics describe the same frames that the second pass encodes.
    StructuredCommand pass = conversion;
    pass.muxer = {QStringLiteral("null"), {}};
    pass.audio = {};
    pass.audioFilters.clear();
    // The conversion's own output options (a trim's length) hold for the first pass too.
    pass.outputOptions += options + QStringList {QStringLiteral("-an")};
    pass.outputPath = QStringLiteral("-");
    return pass;
}

class PlannedRun
{
public:
    PlannedRun(const PassPlan &plan, StepRunner &runner, ConversionHost &host, quint32 durationSeconds)
        : plan(plan)
        , runner(runner)
        , progress(host, durationSeconds, plannedWeight(plan))
        // A conversion of one run reports its progress as ffmpeg tells it.
        , conversionHost(plan.isSingleRun() ? host : progress)
    {
    }

    std::optional<ConversionOutcome> run()
    {
        if (plan.borders && !findBorders())
            return std::nullopt;
        if (plan.loudness) {
            if (std::optional<ConversionOutcome> failed = measureLoudness(); !failed || failed->rowState != RowState::Completed)
                return failed;
        }
        // Only a target size has pass statistics; they live until its last try has run.
        std::optional<QTemporaryDir> statistics;
        if (plan.targetSize) {
            statistics.emplace(QDir::tempPath() + QStringLiteral("/tavrinmc-passes-XXXXXX"));
            if (!statistics->isValid())
                return failedConversion(QStringLiteral("No folder for the pass statistics could be made in \"%1\".")
                                            .arg(QDir::tempPath()));
            if (std::optional<ConversionOutcome> failed = firstPass(statistics->filePath(QStringLiteral("pass")));
                !failed || failed->rowState != RowState::Completed)
                return failed;
        }
        std::optional<RunEnd> ended = convert();
        if (!ended)
            return std::nullopt;
        if (ended->outcome.rowState == RowState::Completed && plan.targetSize)
            ended = keepWithinTarget(std::move(*ended));
        if (!ended)
            return std::nullopt;
        // Judged on what the last run printed, so a second try's report replaces the first's. A
        // silent source has had its loudness step removed and is not checked.
        if (ended->outcome.rowState == RowState::Completed && plan.loudness && normalisedDynamically(ended->printedEnd))
            notes << QStringLiteral("The loudness could not be brought to the target with one gain for the whole "
                                    "file: ffmpeg normalised it dynamically, which changes its dynamics.");
        if (ended->outcome.rowState == RowState::Completed && !notes.isEmpty()) {
            // Text already there, such as that of a software fallback, comes first and the notes
            // follow, each set off by a blank line.
            if (!ended->outcome.errorText.isEmpty())
                notes.prepend(ended->outcome.errorText);
            ended->outcome.errorText = notes.join(u"\n\n");
        }
        return ended->outcome;
    }

private:
    // The total that the stages are shares of: with a loudness measurement and a target size it is
    // 0.3 + 0.6 + 1.0 = 1.9. A second try is not foreseen here; keepWithinTarget adds its weight
    // when it comes.
    static double plannedWeight(const PassPlan &plan)
    {
        return (plan.borders ? borderWeight : 0) + (plan.loudness ? measuringWeight : 0)
            + (plan.targetSize ? firstPassWeight : 0) + conversionWeight;
    }

    // Crops what the search found; false when stopped.
    bool findBorders()
    {
        progress.beginStage(borderWeight);
        const StructuredCommand &source = plan.conversion.fitted;
        const std::optional<PictureArea> area =
            findPictureArea(source.inputPath, source.inputFormat, plan.borders->durationMicroseconds,
                            [this](const QStringList &arguments) { return runner.capture(arguments); });
        // Asked before the area is looked at, because a stopped search may also have found none
        // and must not be noted as a failed detection.
        if (runner.stopRequested())
            return false;
        if (!area) {
            notes << QStringLiteral("No picture could be told from black borders: nothing was cropped.");
            return true;
        }
        const QString filter = areaCropFilter(*area);
        // Put first, so that the filters already in the list work on the cropped picture.
        plan.changeConversions([&](StructuredCommand &command) { command.videoFilters.prepend(filter); });
        return true;
    }

    std::optional<ConversionOutcome> measureLoudness()
    {
        progress.beginStage(measuringWeight);
        const ConverterCommand measuring =
            renderCommand(loudnessMeasuringCommand(plan.conversion.fitted, plan.loudness->target));
        const std::optional<RunEnd> ended = runner.run(RunKind::Measurement, measuring, progress);
        if (!ended || ended->outcome.rowState != RowState::Completed)
            return ended ? std::optional(ended->outcome) : std::nullopt;
        const std::optional<LoudnessMeasurement> measured = readLoudnessMeasurement(ended->printedEnd);
        if (!measured)
            return failedConversion(QStringLiteral("The loudness of the source could not be measured: ffmpeg "
                                                   "reported no values."));
        if (measured->silent) {
            notes << QStringLiteral("The source is silent: there was no loudness to bring to the target.");
            // Removing the step keeps run() from looking for a loudness report after the
            // conversion, which gets no loudness filter.
            plan.loudness.reset();
            return ConversionOutcome {RowState::Completed, {}};
        }
        const QString filter = loudnormFilter(plan.loudness->target, *measured);
        plan.changeConversions([&](StructuredCommand &command) {
            addLoudnessNormalisation(command, filter, plan.loudness->sourceSampleRate);
        });
        return ConversionOutcome {RowState::Completed, {}};
    }

    std::optional<ConversionOutcome> firstPass(const QString &statistics)
    {
        progress.beginStage(firstPassWeight);
        const TargetSizeStep &target = *plan.targetSize;
        // Built from the plan as the earlier steps left it, so a crop found before is in the
        // statistics too.
        const ConverterCommand pass =
            renderCommand(firstPassCommand(plan.conversion.fitted, passOptions(target.switches, 1, statistics)));
        const std::optional<RunEnd> ended = runner.run(RunKind::FirstPass, pass, progress);
        if (!ended)
            return std::nullopt;
        // Added only once the first pass has run: firstPassCommand copies the conversion's output
        // options, so it would otherwise carry both passes. Both name the same statistics, which
        // ties the second pass to the first.
        plan.changeConversions([&](StructuredCommand &command) {
            command.outputOptions += passOptions(target.switches, 2, statistics);
        });
        return ended->outcome;
    }

    // The conversion, and when a hardware encoder failed before its first progress, once
    // more with the software encoder.
    std::optional<RunEnd> convert()
    {
        progress.beginStage(conversionWeight);
        std::optional<RunEnd> ended = runConversion(plan.conversion);
        // A failure after progress was seen stands, since the encoder had begun to work by then;
        // so does one without a fallback in the plan.
        if (!ended || ended->outcome.rowState != RowState::Failed || ended->progressSeen || !plan.fallback)
            return ended;
        const QString hardwareError = ended->outcome.errorText;
        ended = runConversion(plan.fallback->conversion);
        if (!ended)
            return std::nullopt;
        // Completed, the row tells what the hardware said; failed again, what the software said.
        const bool completed = ended->outcome.rowState == RowState::Completed;
        const QString said = completed ? hardwareError : ended->outcome.errorText;
        ended->outcome.errorText = QStringLiteral("%1\n\n%2").arg(plan.fallback->note, said);
        // From now on the software encoder is the one that converts.
        plan.conversion = plan.fallback->conversion;
        // With the fallback gone, a later call from keepWithinTarget runs once and its failure is
        // final.
        plan.fallback.reset();
        return ended;
    }

    std::optional<RunEnd> runConversion(const FittedCommand &conversion)
    {
        // The composed command supplies the text, which names the final path, and the fitted one
        // what ffmpeg is run with.
        return runner.run(RunKind::Conversion, renderCommand(conversion.composed, conversion.fitted), conversionHost);
    }

    // Over the target, the conversion runs once more with the bitrate lowered by the
    // excess; still over, it is kept, and the row says by how much.
    std::optional<RunEnd> keepWithinTarget(RunEnd ended)
    {
        const TargetSizeStep &target = *plan.targetSize;
        const qint64 written = runner.outputSize();
        if (written <= target.targetBytes)
            return ended;
        // Must come before convert(), which begins a stage of this weight: a first pass and one
        // conversion planned 1.6, and the second try makes it 2.6.
        progress.addWeight(conversionWeight);
        const qint64 lowered = loweredVideoBitrate(target.videoBitsPerSecond, target.targetBytes, written);
        // Only the bitrate changes: the second-pass options stay in place, so the retry reads the
        // statistics of the one first pass.
        plan.changeConversions([&](StructuredCommand &command) { command.video.bitsPerSecond = lowered; });
        std::optional<RunEnd> again = convert();
        // A second try that fails or is stopped decides the result; the first output, though
        // complete, is not gone back to.
        if (!again || again->outcome.rowState != RowState::Completed)
            return again;
        const qint64 writtenAgain = runner.outputSize();
        if (writtenAgain > target.targetBytes)
            notes << QStringLiteral("The output is %1, over the target of %2, even after a second try at a lower "
                                    "bitrate.")
                         .arg(targetSizeText(writtenAgain), targetSizeText(target.targetBytes));
        return again;
    }

    PassPlan plan;
    StepRunner &runner;
    StagedProgress progress;
    // Refers to the caller's host or to the progress member above, so this object must stay where
    // it was built.
    ConversionHost &conversionHost;
    QStringList notes;
};

} // namespace

std::optional<ConversionOutcome> runConversionSteps(const PassPlan &plan, StepRunner &runner, ConversionHost &host,
                                                    quint32 durationSeconds)
{
    return PlannedRun(plan, runner, host, durationSeconds).run();
}
