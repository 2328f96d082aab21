#include "settings/JobOptionsJson.h"

#include "platform/ReplaceableFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <cmath>
#include <initializer_list>

namespace {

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

// Reads the fields of the options, stopping at the first that cannot be taken.
class OptionReader
{
public:
    explicit OptionReader(const QJsonObject &object) : object(object) { }

    bool ok() const { return refusal.isEmpty(); }
    const QString &why() const { return refusal; }

    QString text(QLatin1StringView key, qsizetype capacity)
    {
        const QJsonValue value = object.value(key);
        if (!ok() || value.isUndefined())
            return {};
        if (!value.isString())
            return refuse(key, QStringLiteral("is not a text"));
        QString read = value.toString();
        if (read.size() >= capacity)
            return refuse(key, QStringLiteral("is longer than %1 characters").arg(capacity - 1));
        if (read.contains(QChar(0)))
            return refuse(key, QStringLiteral("holds a null character"));
        return read;
    }

    // A number between lowest and highest; none when absent or null.
    std::optional<double> number(const QJsonObject &from, QLatin1StringView key, double lowest, double highest)
    {
        const QJsonValue value = from.value(key);
        if (!ok() || value.isUndefined() || value.isNull())
            return std::nullopt;
        if (!value.isDouble() || !std::isfinite(value.toDouble()) || value.toDouble() < lowest
            || value.toDouble() > highest) {
            refuse(key, QStringLiteral("is not a number from %1 to %2").arg(lowest).arg(highest));
            return std::nullopt;
        }
        return value.toDouble();
    }

    std::optional<LoudnessTarget> loudness()
    {
        const QJsonValue value = object.value(loudnessKey);
        if (!ok() || value.isUndefined() || value.isNull())
            return std::nullopt;
        if (!value.isObject()) {
            refuse(loudnessKey, QStringLiteral("is not an object"));
            return std::nullopt;
        }
        const QJsonObject fields = value.toObject();
        LoudnessTarget target;
        const std::optional<double> integrated =
            number(fields, integratedKey, quietestLoudnessTarget, loudestLoudnessTarget);
        if (!integrated) {
            refuse(loudnessKey, QStringLiteral("has no integrated loudness"));
            return std::nullopt;
        }
        target.integratedLufs = *integrated;
        target.truePeakDbtp = number(fields, truePeakKey, lowestTruePeakCeiling, highestTruePeakCeiling)
                                  .value_or(target.truePeakDbtp);
        if (!ok())
            return std::nullopt;
        return target;
    }

    QString refuse(QLatin1StringView key, const QString &reason)
    {
        if (ok())
            refusal = QStringLiteral("The job's field \"options.%1\" %2.").arg(key, reason);
        return {};
    }

private:
    const QJsonObject &object;
    QString refusal;
};

} // namespace

QJsonObject jobOptionsToJson(const JobOptions &options)
{
    QJsonObject object = options.unknownFields;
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
    OptionReader fields(object);
    JobOptions options;
    options.namePattern = fields.text(namePatternKey, namePatternCapacity);
    options.loudness = fields.loudness();
    if (const std::optional<double> size = fields.number(object, targetSizeKey, 1, largestTargetSize)) {
        if (*size != std::floor(*size))
            fields.refuse(targetSizeKey, QStringLiteral("is not a whole number of bytes"));
        options.targetSizeBytes = qint64(*size);
    }
    options.trimStart = fields.text(startKey, trimTimeCapacity);
    options.trimEnd = fields.text(endKey, trimTimeCapacity);
    options.crop = fields.text(cropKey, cropTextCapacity);
    refusal = fields.why();
    if (!fields.ok())
        return std::nullopt;
    options.unknownFields = object;
    for (QLatin1StringView known : {namePatternKey, loudnessKey, targetSizeKey, startKey, endKey, cropKey})
        options.unknownFields.remove(known);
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
    if (!file.open(QIODevice::ReadOnly) || file.size() > optionsFileCapacity)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    QString refusal;
    return jobOptionsFromJson(document.object(), refusal).value_or(JobOptions {});
}

bool saveJobOptions(const JobOptions &options, const QString &path)
{
    return !replaceFileContents(path, QJsonDocument(jobOptionsToJson(options)).toJson());
}
