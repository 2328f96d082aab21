#pragma once

#include <QJsonObject>
#include <QLatin1StringView>
#include <QString>

#include <initializer_list>
#include <optional>

// The fields of the object this program does not know, to be written back as they were.
QJsonObject withoutKnown(QJsonObject object, std::initializer_list<QLatin1StringView> known);

// Reads the fields of one object of a job's JSON, which a user's file may fill with
// anything, stopping at the first that cannot be taken; the refusal names the field by
// its place ("video.", "options.") and key.
class JobFieldReader
{
public:
    JobFieldReader(const QJsonObject &object, QString place) : object(object), place(std::move(place)) { }

    bool ok() const { return refusal.isEmpty(); }
    const QString &why() const { return refusal; }

    // A text field; absent is empty. capacity counts the terminator.
    QString text(QLatin1StringView key, qsizetype capacity);

    // A value of an option box: it must be one that could have been typed there; only the
    // video bitrate's box takes a quality level ("CRF 23").
    QString optionText(QLatin1StringView key, bool takesQualityLevel = false);

    // A number from lowest to highest; none when absent or null.
    std::optional<double> number(QLatin1StringView key, double lowest, double highest);

    // An object field; absent or null is none.
    std::optional<QJsonObject> child(QLatin1StringView key);

    QString refuse(QLatin1StringView key, const QString &reason);
    // Takes the refusal of a reader of one of this object's children.
    void adopt(const JobFieldReader &inner);

private:
    const QJsonObject &object;
    QString place;
    QString refusal;
};
