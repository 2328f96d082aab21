/*
 * Builds the commands and reads the reports for evening out loudness in two passes.
 * loudnessMeasuringCommand derives the first pass from the conversion, and readLoudnessMeasurement
 * takes the values from what that pass printed. loudnormFilter puts them into the second pass's
 * filter, which addLoudnessNormalisation adds to the conversion. Once that has run,
 * normalisedDynamically tells from its output which way loudnorm worked. The caller runs the
 * commands and has to deal with a silent source before asking for a filter.
 */
#include "engine/passes/LoudnessPass.h"

#include "text/OutputText.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace {

constexpr QStringView sampleRateSwitch = u"-ar";
// What loudnorm asks for unless told otherwise; a wider range measured raises it.
constexpr double usualLoudnessRange = 7.0;
constexpr double widestLoudnessRange = 50.0;
// loudnorm takes a measured range of 0 as no measurement and then never applies one gain;
// a steady tone measures exactly that.
constexpr double narrowestMeasuredRange = 0.01;

// Always a point and two decimals, whatever the user's locale: -23 becomes "-23.00".
QString numberText(double value)
{
    return QString::number(value, 'f', 2);
}

QString loudnormTargets(const LoudnessTarget &target, double range)
{
    return QStringLiteral("loudnorm=I=%1:TP=%2:LRA=%3")
        .arg(numberText(target.integratedLufs), numberText(target.truePeakDbtp), numberText(range));
}

// A measured value: a finite number as loudnorm prints them ("-23.05").
std::optional<QString> measuredNumber(const QJsonObject &block, QLatin1StringView key)
{
    // loudnorm prints its numbers as JSON strings. A missing key gives an empty text, which is no
    // number. The text itself is returned, so the second pass gets the value exactly as it was
    // printed.
    bool isNumber = false;
    const QString text = block.value(key).toString();
    const double value = text.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(value))
        return std::nullopt;
    return text;
}

} // namespace

StructuredCommand loudnessMeasuringCommand(const StructuredCommand &conversion, const LoudnessTarget &target)
{
    // Starts from an empty command, so whatever is not copied below, such as the conversion's
    // encoders and filters, plays no part in the measurement.
    StructuredCommand measuring;
    measuring.inputPath = conversion.inputPath;
    measuring.inputFormat = conversion.inputFormat;
    measuring.inputOptions = conversion.inputOptions;
    measuring.outputOptions = conversion.outputOptions; // a trim's length
    measuring.muxer = {QStringLiteral("null"), {}};
    measuring.keptStreams = {QStringLiteral("-map"), QStringLiteral("0:a:0"), QStringLiteral("-vn"),
                             QStringLiteral("-sn"), QStringLiteral("-dn")};
    measuring.audioFilters = {loudnormTargets(target, usualLoudnessRange) + QStringLiteral(":print_format=json")};
    measuring.outputPath = QStringLiteral("-");
    return measuring;
}

std::optional<LoudnessMeasurement> readLoudnessMeasurement(QByteArrayView converterOutput)
{
    // The block is found from the end, as other messages may come before it and hold braces too.
    // Searching back from the last "}" to the nearest "{" works because loudnorm's block has no
    // nested objects.
    const qsizetype end = converterOutput.lastIndexOf('}');
    const qsizetype start = end < 0 ? -1 : converterOutput.first(end).lastIndexOf('{');
    if (start < 0)
        return std::nullopt;
    const QJsonObject block = QJsonDocument::fromJson(converterOutput.sliced(start, end - start + 1).toByteArray()).object();
    // Has to come before the number checks, which refuse "-inf" and would report a silent source
    // as a failed measurement.
    if (block.value(QLatin1StringView("input_i")).toString() == QLatin1StringView("-inf"))
        return LoudnessMeasurement {true, {}, {}, {}, {}, {}};
    const auto integrated = measuredNumber(block, QLatin1StringView("input_i"));
    const auto truePeak = measuredNumber(block, QLatin1StringView("input_tp"));
    const auto range = measuredNumber(block, QLatin1StringView("input_lra"));
    const auto threshold = measuredNumber(block, QLatin1StringView("input_thresh"));
    const auto offset = measuredNumber(block, QLatin1StringView("target_offset"));
    if (!integrated || !truePeak || !range || !threshold || !offset)
        return std::nullopt;
    return LoudnessMeasurement {false, *integrated, *truePeak, *range, *threshold, *offset};
}

QString loudnormFilter(const LoudnessTarget &target, const LoudnessMeasurement &measured)
{
    // A measured range of 3 asks for 7, one of 12.3 asks for 12.3, and one of 60 is held at 50.
    // The measurement must not be a silent one, whose fields are empty.
    const double range = std::clamp(measured.range.toDouble(), usualLoudnessRange, widestLoudnessRange);
    // A range of "0.00" goes out as "0.01", the smallest value that two decimals can still show as
    // more than zero.
    const QString measuredRange = numberText(std::max(measured.range.toDouble(), narrowestMeasuredRange));
    return loudnormTargets(target, range)
        + QStringLiteral(":measured_I=%1:measured_TP=%2:measured_LRA=%3:measured_thresh=%4:offset=%5"
                         ":linear=true:print_format=summary")
              .arg(measured.integrated, measured.truePeak, measuredRange, measured.threshold, measured.offset);
}

bool normalisedDynamically(QByteArrayView converterOutput)
{
    // The last report counts, and the search for "Dynamic" stays within its line so that the word
    // elsewhere in the output has no effect. Output without the line counts as not dynamic.
    const qsizetype at = converterOutput.lastIndexOf("Normalization Type:");
    if (at < 0)
        return false;
    const qsizetype lineEnd = converterOutput.indexOf('\n', at);
    return converterOutput.sliced(at, (lineEnd < 0 ? converterOutput.size() : lineEnd) - at).contains("Dynamic");
}

void addLoudnessNormalisation(StructuredCommand &conversion, const QString &filter, int sourceSampleRate)
{
    // Appended last, so that it evens out the sound as the conversion's other filters leave it.
    conversion.audioFilters.append(filter);
    const bool rateSet = std::ranges::any_of(conversion.audio.options,
                                             [](const StreamOption &option) { return option.name == sampleRateSwitch; });
    // A rate set by the job wins. A source rate of 0 or less is taken as unknown and adds no
    // option.
    if (!rateSet && sourceSampleRate > 0)
        conversion.audio.options.append({sampleRateSwitch.toString(), QString::number(sourceSampleRate)});
}
