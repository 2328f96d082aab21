/*
 * Converts JobOptions to and from JSON and keeps them in a small file beside the configuration.
 * Reading goes through one JobFieldReader for the options and a second for the loudness object,
 * and a single refused field makes the whole conversion fail. loadJobOptions turns such a failure
 * into the defaults, while callers of jobOptionsFromJson get the reason in words. Fields without a
 * known key travel through unknownFields and are written back on the next save.
 */
#include "settings/JobOptionsJson.h"

#include "platform/ReplaceableFile.h"
#include "settings/JobFieldReader.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <cmath>
#include <initializer_list>

namespace {

// These names are the stored format. A renamed key would leave the value in existing files among
// the unknown fields, carried along but without effect.
constexpr QLatin1StringView namePatternKey("namePattern");
constexpr QLatin1StringView loudnessKey("loudness");
constexpr QLatin1StringView integratedKey("integrated");
constexpr QLatin1StringView truePeakKey("truePeak");
constexpr QLatin1StringView targetSizeKey("targetSize");
constexpr QLatin1StringView startKey("start");
constexpr QLatin1StringView endKey("end");
constexpr QLatin1StringView cropKey("crop");

// Far beyond any file a conversion makes, and exact as a JSON number.
constexpr double largestTargetSize = 1e15;
// A file of options is small; anything larger is no file of ours.
constexpr qint64 optionsFileCapacity = 64 * 1024;

// The loudness target of the options; none when absent.
std::optional<LoudnessTarget> readLoudness(JobFieldReader &fields)
{
    const std::optional<QJsonObject> object = fields.child(loudnessKey);
    if (!object)
        return std::nullopt;
    // The place is put before the key in a refusal, which then names
    // "options.loudness.integrated".
    JobFieldReader inner(*object, QStringLiteral("options.loudness."));
    const std::optional<double> integrated = inner.number(integratedKey, quietestLoudnessTarget, loudestLoudnessTarget);
    // number() gives none both for an absent field and for a refused one; ok() tells them apart,
    // so "is missing" is said only of an absent or null value.
    if (inner.ok() && !integrated)
        inner.refuse(integratedKey, QStringLiteral("is missing"));
    const std::optional<double> truePeak = inner.number(truePeakKey, lowestTruePeakCeiling, highestTruePeakCeiling);
    // Has to come before the test below, which looks at the outer reader only.
    fields.adopt(inner);
    if (!fields.ok())
        return std::nullopt;
    // integrated holds a value here, because its absence was refused above. The true peak may be
    // left out and is then -1.
    return LoudnessTarget {*integrated, truePeak.value_or(LoudnessTarget().truePeakDbtp)};
}

} // namespace

QJsonObject jobOptionsToJson(const JobOptions &options)
{
    // Starts from the unknown fields and inserts the known ones over them, so a known key wins if
    // both hold it.
    QJsonObject object = options.unknownFields;
    // Unset options are left out rather than written empty; reading an absent field gives the same
    // unset value, so the round trip holds.
    if (!options.namePattern.isEmpty())
        object.insert(namePatternKey, options.namePattern);
    if (options.loudness) {
        object.insert(loudnessKey, QJsonObject {{integratedKey, options.loudness->integratedLufs},
                                                {truePeakKey, options.loudness->truePeakDbtp}});
    }
    if (options.targetSizeBytes)
        object.insert(targetSizeKey, double(*options.targetSizeBytes));
    if (!options.trimStart.isEmpty())
        object.insert(startKey, options.trimStart);
    if (!options.trimEnd.isEmpty())
        object.insert(endKey, options.trimEnd);
    if (!options.crop.isEmpty())
        object.insert(cropKey, options.crop);
    return object;
}

std::optional<JobOptions> jobOptionsFromJson(const QJsonObject &object, QString &refusal)
{
    JobFieldReader fields(object, QStringLiteral("options."));
    JobOptions options;
    options.namePattern = fields.text(namePatternKey, namePatternCapacity);
    options.loudness = readLoudness(fields);
    // A size of 0 is refused, because the range starts at 1; no limit is expressed by leaving the
    // field out.
    if (const std::optional<double> size = fields.number(targetSizeKey, 1, largestTargetSize)) {
        // 1.5 lies in the range but is no byte count. The value is still assigned below, yet the
        // refusal discards the whole result at the end.
        if (*size != std::floor(*size))
            fields.refuse(targetSizeKey, QStringLiteral("is not a whole number of bytes"));
        // The upper bound of 1e15 lies well within qint64, so the conversion cannot overflow.
        options.targetSizeBytes = qint64(*size);
    }
    options.trimStart = fields.text(startKey, trimTimeCapacity);
    options.trimEnd = fields.text(endKey, trimTimeCapacity);
    options.crop = fields.text(cropKey, cropTextCapacity);
    // Set on success too, which empties whatever text the caller passed in.
    refusal = fields.why();
    if (!fields.ok())
        return std::nullopt;
    // Has to list each key read above: one left out would be kept as unknown as well and come back
    // on saving after its option was cleared.
    options.unknownFields = withoutKnown(object, {namePatternKey, loudnessKey, targetSizeKey, startKey, endKey, cropKey});
    return options;
}

QString jobOptionsPath(const QString &configPath)
{
    return QFileInfo(configPath).path() + QStringLiteral("/job-options.json");
}

JobOptions loadJobOptions(const QString &path)
{
    // Anything but a regular file would block the start or hold nothing.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    // A file of exactly 65536 bytes is still read; the size is checked first so that a huge one is
    // not loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > optionsFileCapacity)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    QString refusal;
    // Text that is no JSON gives a document whose object is empty, which reads as the defaults.
    // The reason for a refusal is not passed on from here.
    return jobOptionsFromJson(document.object(), refusal).value_or(JobOptions {});
}

bool saveJobOptions(const JobOptions &options, const QString &path)
{
    // Negated because replaceFileContents reports a failure, whereas this returns true for
    // success.
    return !replaceFileContents(path, QJsonDocument(jobOptionsToJson(options)).toJson());
}
