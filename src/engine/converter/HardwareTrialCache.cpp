/*
 * Keeps the verdicts of the hardware trials in a small JSON file and gives them back only while
 * they still fit. trialSetting makes the fingerprint of the converter and the render nodes.
 * writeHardwareCache stores it beside the verdicts, and readHardwareCache compares it before
 * looking at a single verdict. Reading is all or nothing: one mismatch or one malformed verdict
 * gives no result at all, so a caller doesn't get half a set.
 */
#include "engine/converter/HardwareTrialCache.h"

#include "platform/ReplaceableFile.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A kept file is a few hundred bytes; a larger one is not ours.
constexpr qint64 cacheCapacity = 64 * 1024;
constexpr qsizetype reasonCapacity = 200;

// A value that is not an object turns into an empty one here, so its missing fields fail the type
// checks below and the verdict is refused.
std::optional<HardwareVerdict> readVerdict(const QJsonValue &value, const QStringList &renderNodes)
{
    const QJsonObject object = value.toObject();
    const QJsonValue works = object.value(u"works");
    const QJsonValue device = object.value(u"device");
    const QJsonValue reason = object.value(u"reason");
    if (!works.isBool() || !device.isString() || !reason.isString() || reason.toString().size() > reasonCapacity)
        return std::nullopt;
    HardwareVerdict verdict {works.toBool(), device.toString(), reason.toString()};
    // A device of the verdict is one of the nodes it was found with, and only a working
    // encoder has one.
    if (!verdict.device.isEmpty() && (!verdict.works || !renderNodes.contains(verdict.device)))
        return std::nullopt;
    return verdict;
}

} // namespace

HardwareTrialSetting trialSetting(const QString &converterPath, const QStringList &renderNodes)
{
    // The three parts are joined with line breaks into one text that is compared as a whole. A
    // program rewritten in place under the same path still differs by its size or its time in
    // milliseconds.
    const QFileInfo program(converterPath);
    const QString converter = QStringLiteral("%1\n%2\n%3")
                                  .arg(program.absoluteFilePath())
                                  .arg(program.size())
                                  .arg(program.lastModified().toMSecsSinceEpoch());
    return {converter, renderNodes};
}

QString hardwareCachePath()
{
    return userCacheFolder() + QStringLiteral("/TavrinMC/hardware-encoders.json");
}

std::optional<HardwareVerdicts> readHardwareCache(const QString &path, const HardwareTrialSetting &setting,
                                                  const QStringList &encoders)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > cacheCapacity)
        return std::nullopt;
    const QJsonObject kept = QJsonDocument::fromJson(file.read(cacheCapacity)).object();
    if (kept.value(u"converter").toString() != setting.converter
        || kept.value(u"renderNodes").toArray() != QJsonArray::fromStringList(setting.renderNodes))
        return std::nullopt;
    const QJsonObject verdictObjects = kept.value(u"verdicts").toObject();
    // QJsonObject gives its keys sorted, so encoders has to come sorted and without duplicates, as
    // hardwareEncodersToTry returns it. The same names in another order count as a mismatch.
    if (QStringList(verdictObjects.keys()) != encoders)
        return std::nullopt;
    HardwareVerdicts verdicts;
    for (const QString &encoder : encoders) {
        const std::optional<HardwareVerdict> verdict = readVerdict(verdictObjects.value(encoder), setting.renderNodes);
        if (!verdict)
            return std::nullopt;
        verdicts.insert(encoder, *verdict);
    }
    return verdicts;
}

bool writeHardwareCache(const QString &path, const HardwareTrialSetting &setting, const HardwareVerdicts &verdicts)
{
    QJsonObject verdictObjects;
    for (auto verdict = verdicts.cbegin(); verdict != verdicts.cend(); ++verdict) {
        verdictObjects.insert(verdict.key(), QJsonObject {{QStringLiteral("works"), verdict->works},
                                                          {QStringLiteral("device"), verdict->device},
                                                          {QStringLiteral("reason"), verdict->reason}});
    }
    const QJsonObject kept {{QStringLiteral("converter"), setting.converter},
                            {QStringLiteral("renderNodes"), QJsonArray::fromStringList(setting.renderNodes)},
                            {QStringLiteral("verdicts"), verdictObjects}};
    // The folder may not exist on the first write, and mkpath also succeeds when it is already
    // there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // The result is negated because replaceFileContents returns something that tests true when it
    // failed.
    return !replaceFileContents(path, QJsonDocument(kept).toJson());
}
