/*
 * Reads typed fields out of one JSON object and keeps the first refusal. Each reading method
 * checks ok() and returns an empty value once something was refused, so a caller can read a whole
 * run of fields and test ok() once at the end. Nested objects get a reader of their own, whose
 * refusal the outer one takes over through adopt.
 */
#include "settings/JobFieldReader.h"

#include "settings/Configuration.h"

#include <QJsonValue>

#include <cmath>

QJsonObject withoutKnown(QJsonObject object, std::initializer_list<QLatin1StringView> known)
{
    for (QLatin1StringView key : known)
        object.remove(key);
    return object;
}

QString JobFieldReader::text(QLatin1StringView key, qsizetype capacity)
{
    // A missing key gives an undefined value, which counts as absent. A JSON null is not undefined
    // and is refused as no text, unlike in number and child.
    const QJsonValue value = object.value(key);
    if (!ok() || value.isUndefined())
        return {};
    if (!value.isString())
        return refuse(key, QStringLiteral("is not a text"));
    QString read = value.toString();
    // With a capacity of 20, a text of 19 units is taken and one of 20 refused; nothing is cut
    // silently.
    if (read.size() >= capacity)
        return refuse(key, QStringLiteral("is longer than %1 characters").arg(capacity - 1));
    if (read.contains(QChar(0)))
        return refuse(key, QStringLiteral("holds a null character"));
    return read;
}

QString JobFieldReader::optionText(QLatin1StringView key, bool takesQualityLevel)
{
    QString read = text(key, optionFieldCapacity);
    const bool typeable = takesQualityLevel ? isTypeableVideoBitrateText(read) : isTypeableOptionText(read);
    // After a refusal in text() the value is empty, and ok() keeps that first reason in place.
    if (ok() && !typeable)
        return refuse(key, QStringLiteral("holds a blank or a control character"));
    return read;
}

std::optional<double> JobFieldReader::number(QLatin1StringView key, double lowest, double highest)
{
    const QJsonValue value = object.value(key);
    if (!ok() || value.isUndefined() || value.isNull())
        return std::nullopt;
    const double read = value.toDouble();
    if (!value.isDouble() || !std::isfinite(read) || read < lowest || read > highest) {
        refuse(key, QStringLiteral("is not a number from %1 to %2").arg(lowest).arg(highest));
        return std::nullopt;
    }
    return read;
}

std::optional<QJsonObject> JobFieldReader::child(QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!ok() || value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isObject()) {
        refuse(key, QStringLiteral("is not an object"));
        return std::nullopt;
    }
    // The caller gets an object of its own and must keep it alive while a reader works on it,
    // since the reader holds only a reference.
    return value.toObject();
}

QString JobFieldReader::refuse(QLatin1StringView key, const QString &reason)
{
    // Later reasons are dropped. The empty return value lets text methods refuse and return in one
    // statement.
    if (ok())
        refusal = QStringLiteral("The job's field \"%1%2\" %3.").arg(place, key, reason);
    return {};
}

void JobFieldReader::adopt(const JobFieldReader &inner)
{
    // An inner reader without a refusal hands over an empty text, which leaves this one ok.
    if (ok())
        refusal = inner.why();
}
