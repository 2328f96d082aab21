/*
 * Saves the conversion list as JSON text, reads it back, and prepares a list read that way for
 * going on with. On the way out each row becomes one JSON object; on the way in the text passes
 * checks of size, version and row count before a RowReader checks each row field by field. Reading
 * is all or nothing: the first refused row turns down the whole text, with a reason naming that
 * row. The identity of a converting row's part file travels with the row, and resuming compares it
 * with the disk before it removes the file.
 */
#include "list/SavedQueue.h"

#include "job/JobJson.h"
#include "platform/ReplaceableFile.h"
#include "text/PartFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Longer paths than Linux takes cannot name a file.
constexpr qsizetype pathCapacity = 4096;
// The probe's stream lines and ffmpeg's error texts are far shorter.
constexpr qsizetype describingTextCapacity = 1 << 16;

struct StateName
{
    RowState state;
    QLatin1StringView name;
};

// Both directions use this table: stateName finds the name to write, RowReader::state the state to
// restore. Changing a name makes lists saved with the old one unreadable, since an unknown name
// refuses its row.
constexpr std::array stateNames {
    StateName {RowState::Ready, QLatin1StringView("ready")},
    StateName {RowState::Converting, QLatin1StringView("converting")},
    StateName {RowState::Failed, QLatin1StringView("failed")},
    StateName {RowState::Completed, QLatin1StringView("completed")},
    StateName {RowState::Examining, QLatin1StringView("examining")},
};

// A state missing from the table is written as its first entry, "ready", so a new state needs an
// entry of its own to survive saving.
QLatin1StringView stateName(RowState state)
{
    for (const StateName &entry : stateNames) {
        if (entry.state == state)
            return entry.name;
    }
    return stateNames.front().name;
}

// The size and the numbers of the file identity are written as decimal texts for RowReader::count;
// the seconds go out as a JSON number for RowReader::number.
QJsonObject rowToJson(const SavedRow &saved)
{
    const ConversionRow &row = saved.row;
    QJsonObject object {
        {"source", row.inputPath},
        {"name", row.displayName},
        {"subfolder", row.outputSubfolder},
        {"state", stateName(row.rowState)},
        {"unsupported", row.unsupported},
        {"error", row.errorText},
        {"media", row.mediaInfo},
        {"duration", row.durationText},
        {"seconds", qint64(row.durationSeconds)},
        {"size", QString::number(row.sizeBytes)},
    };
    // Left out when unset, so that reading can tell "no new size" from a size of 0.
    if (row.newSizeKilobytes)
        object.insert("newSizeKB", *row.newSizeKilobytes);
    // A converting row keeps the settings it converts with, its own or the panel's then.
    if (row.ownJob)
        object.insert("job", jobToJson(*row.ownJob));
    else if (row.rowState == RowState::Converting && row.runningJob)
        object.insert("job", jobToJson(*row.runningJob));
    if (saved.reservedOutput) {
        object.insert("output", QJsonObject {{"path", saved.reservedOutput->path},
                                             {"device", QString::number(saved.reservedOutput->device)},
                                             {"inode", QString::number(saved.reservedOutput->inode)},
                                             {"born", QString::number(saved.reservedOutput->bornNanoseconds)}});
    }
    return object;
}

// Reads one row's fields, keeping the first reason to refuse them.
class RowReader
{
public:
    RowReader(QJsonObject object, qsizetype index) : object(std::move(object)), index(index) { }

    // Empty as long as nothing was refused; the values read are of use only then.
    const QString &refusal() const { return why; }

    // A missing field reads as empty without a refusal, while a null or a number is refused. The
    // capacity is one more than the longest text taken: 4096 lets 4095 characters through. With
    // "within" given, the field is looked up in that nested object instead of the row.
    QString text(QLatin1StringView key, qsizetype capacity, const QJsonObject *within = nullptr)
    {
        const QJsonValue value = (within ? *within : object).value(key);
        if (value.isUndefined())
            return {};
        if (!value.isString())
            return refuse(key, u"is not a text");
        QString read = value.toString();
        if (read.size() >= capacity)
            return refuse(key, QStringLiteral("is longer than %1 characters").arg(capacity - 1));
        // System calls take a path as a C string, which would end at the null and name another
        // file.
        if (read.contains(QChar(0)))
            return refuse(key, u"holds a null character");
        return read;
    }

    // A file's path: absolute, or none.
    QString path(QLatin1StringView key, const QJsonObject *within = nullptr)
    {
        QString read = text(key, pathCapacity, within);
        if (!read.isEmpty() && !QDir::isAbsolutePath(read))
            return refuse(key, u"is not an absolute path");
        return read;
    }

    // A whole number written as a decimal text, so that no digit is lost to a double.
    quint64 count(QLatin1StringView key, const QJsonObject *within = nullptr)
    {
        // The largest 64-bit number, 18446744073709551615, has 20 digits, hence the capacity of
        // 21. An empty text, whether missing or just refused, counts as 0.
        const QString read = text(key, 21, within);
        bool ok = read.isEmpty();
        const quint64 value = ok ? 0 : read.toULongLong(&ok);
        if (!ok)
            refuse(key, u"is not a whole number");
        return value;
    }

    qint64 number(QLatin1StringView key, qint64 highest)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined())
            return 0;
        const double read = value.toDouble(-1);
        // The tests run from left to right, so the cast to qint64 is reached only by a value
        // within range. It catches fractions: 65.5 is cut to 65, which differs from 65.5.
        if (!value.isDouble() || read < 0 || read > double(highest) || read != double(qint64(read)))
            refuse(key, QStringLiteral("is not a whole number from 0 to %1").arg(highest));
        // An earlier refusal of another field gives 0 here too; the row is dropped then anyway.
        return why.isEmpty() ? qint64(read) : 0;
    }

    // A missing flag reads as false.
    bool flag(QLatin1StringView key)
    {
        const QJsonValue value = object.value(key);
        if (!value.isUndefined() && !value.isBool())
            refuse(key, u"is neither true nor false");
        return value.toBool();
    }

    // Unlike a missing name or error text, a missing state is refused, because an empty text
    // matches no entry. Failed is only a value to return: the refusal already drops the row.
    RowState state()
    {
        const QString read = text(QLatin1StringView("state"), 16);
        for (const StateName &entry : stateNames) {
            if (read == entry.name)
                return entry.state;
        }
        refuse(QLatin1StringView("state"), u"names no state of a row");
        return RowState::Failed;
    }

    // A field of the wrong type still gives an object, an empty one, so the caller has to look at
    // refusal() as well.
    std::optional<QJsonObject> child(QLatin1StringView key)
    {
        const QJsonValue value = object.value(key);
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        if (!value.isObject())
            refuse(key, u"is not an object");
        return value.toObject();
    }

    // Later calls change nothing once a reason is kept, which lets rowFromJson read on without a
    // test after each field. The empty text returned lets text() and path() refuse and return in
    // one statement. Rows are counted from 1 in the message: index 0 is "Row 1".
    QString refuse(QLatin1StringView key, QStringView reason)
    {
        if (why.isEmpty())
            why = QStringLiteral("Row %1 of the saved list: its field \"%2\" %3.").arg(index + 1).arg(key, reason);
        return {};
    }

    void refuseJob(const QString &reason)
    {
        if (why.isEmpty())
            why = QStringLiteral("Row %1 of the saved list: %2").arg(index + 1).arg(reason);
    }

private:
    QJsonObject object;
    qsizetype index;
    QString why;
};

// Reads the fields in a fixed order and decides once, at the end, so the reason handed back is
// that of the first bad field in this order.
std::optional<SavedRow> rowFromJson(const QJsonObject &object, qsizetype index, QString &refusal)
{
    RowReader reader(object, index);
    SavedRow saved;
    ConversionRow &row = saved.row;
    row.inputPath = reader.path(QLatin1StringView("source"));
    // Also true when the path was refused just above; that first reason then stands.
    if (row.inputPath.isEmpty())
        reader.refuse(QLatin1StringView("source"), u"is missing");
    row.displayName = reader.text(QLatin1StringView("name"), pathCapacity);
    row.outputSubfolder = reader.text(QLatin1StringView("subfolder"), pathCapacity);
    row.rowState = reader.state();
    row.unsupported = reader.flag(QLatin1StringView("unsupported"));
    row.errorText = reader.text(QLatin1StringView("error"), describingTextCapacity);
    row.mediaInfo = reader.text(QLatin1StringView("media"), describingTextCapacity);
    row.durationText = reader.text(QLatin1StringView("duration"), 32);
    row.durationSeconds = quint32(reader.number(QLatin1StringView("seconds"), std::numeric_limits<quint32>::max()));
    row.sizeBytes = reader.count(QLatin1StringView("size"));
    if (object.contains(QLatin1StringView("newSizeKB")))
        row.newSizeKilobytes = int(reader.number(QLatin1StringView("newSizeKB"), std::numeric_limits<int>::max()));
    // The job is parsed only while nothing has been refused, which also keeps out the empty object
    // that child() gives for a field of the wrong type.
    if (const std::optional<QJsonObject> job = reader.child(QLatin1StringView("job")); job && reader.refusal().isEmpty()) {
        JobReading reading = jobFromJson(*job);
        if (!reading.job)
            reader.refuseJob(reading.refusal);
        // For a row saved while converting, this is the job it was running with, so the resumed
        // row carries the same settings.
        row.ownJob = std::move(reading.job);
    }
    if (const std::optional<QJsonObject> output = reader.child(QLatin1StringView("output"))) {
        ReservedFileIdentity identity;
        identity.path = reader.path(QLatin1StringView("path"), &*output);
        identity.device = reader.count(QLatin1StringView("device"), &*output);
        identity.inode = reader.count(QLatin1StringView("inode"), &*output);
        identity.bornNanoseconds = reader.count(QLatin1StringView("born"), &*output);
        if (identity.path.isEmpty())
            reader.refuse(QLatin1StringView("output"), u"names no file");
        saved.reservedOutput = identity;
        row.partPath = identity.path;
    }
    refusal = reader.refusal();
    if (!refusal.isEmpty())
        return std::nullopt;
    return saved;
}

} // namespace

namespace {

// A part file the program made for a conversion that never completed: still the very file
// (a number of an inode is given again once its file is gone), named as the program names
// its part files, and the user's own. Anything else a saved list names is left alone,
// whatever the list says.
bool isOwnPartFile(const ReservedFileIdentity &reserved)
{
    struct stat status {};
    // The name is tested first, as that needs no disk access. A path without a regular file gives
    // no identity, which never equals the saved one. lstat reads the owner of the entry itself,
    // not of a link's target.
    return isPartFileName(QFileInfo(reserved.path).fileName()) && regularFileIdentity(reserved.path) == reserved
        && ::lstat(QFile::encodeName(reserved.path).constData(), &status) == 0 && status.st_uid == ::getuid();
}

} // namespace

// A symbolic link is not followed, so it counts as no regular file even when it points to one. The
// device number joins both parts into one: major 8 and minor 1 make 2049.
std::optional<ReservedFileIdentity> regularFileIdentity(const QString &path)
{
    struct statx status {};
    if (path.isEmpty()
        || ::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_BTIME,
                   &status) != 0
        || !S_ISREG(status.stx_mode))
        return std::nullopt;
    // The bit is clear when the file system reports no time of birth. Otherwise seconds and
    // nanoseconds join into one number: 2 s and 5 ns give 2000000005.
    const quint64 born = (status.stx_mask & STATX_BTIME) != 0
        ? quint64(status.stx_btime.tv_sec) * 1000000000 + status.stx_btime.tv_nsec
        : 0;
    return ReservedFileIdentity {path, makedev(status.stx_dev_major, status.stx_dev_minor), quint64(status.stx_ino), born};
}

QByteArray savedQueueText(const QList<SavedRow> &rows)
{
    QJsonArray array;
    for (const SavedRow &row : rows)
        array.append(rowToJson(row));
    return QJsonDocument(QJsonObject {{"version", savedQueueVersion}, {"rows", array}}).toJson(QJsonDocument::Indented);
}

SavedQueueReading savedQueueFromText(QByteArrayView text)
{
    // Tested before parsing, so that an oversized text costs no parse; exactly 67108864 bytes are
    // still taken.
    if (text.size() > savedQueueCapacity)
        return {std::nullopt, QStringLiteral("The saved list is larger than %1 bytes.").arg(savedQueueCapacity)};
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(text.toByteArray(), &error);
    if (!document.isObject())
        return {std::nullopt, QStringLiteral("The saved list is no JSON object: %1.").arg(error.errorString())};
    const QJsonObject object = document.object();
    // A version that is missing or no whole number reads as -1 and is refused as well.
    if (object.value(QLatin1StringView("version")).toInt(-1) != savedQueueVersion)
        return {std::nullopt, QStringLiteral("The saved list is of a version this program does not know.")};
    const QJsonValue rows = object.value(QLatin1StringView("rows"));
    if (!rows.isArray())
        return {std::nullopt, QStringLiteral("The saved list holds no list of rows.")};
    const QJsonArray array = rows.toArray();
    if (array.size() > savedQueueRowCapacity)
        return {std::nullopt, QStringLiteral("The saved list holds more than %1 rows.").arg(savedQueueRowCapacity)};
    QList<SavedRow> read;
    for (qsizetype index = 0; index < array.size(); ++index) {
        if (!array.at(index).isObject())
            return {std::nullopt, QStringLiteral("Row %1 of the saved list is no object.").arg(index + 1)};
        QString refusal;
        std::optional<SavedRow> row = rowFromJson(array.at(index).toObject(), index, refusal);
        // Rows already read are discarded with the bad one, so a caller never gets part of a list.
        if (!row)
            return {std::nullopt, refusal};
        read.append(std::move(*row));
    }
    return {std::move(read), QString()};
}

QString writeSavedQueue(const QString &path, const QByteArray &text)
{
    // Path and reason are filled in by a single arg call, so a "%2" inside the path is not taken
    // for a place to fill.
    if (const std::optional<QString> failure = replaceFileContents(path, text))
        return QStringLiteral("The list could not be saved in \"%1\": %2.")
            .arg(QDir::toNativeSeparators(path), *failure);
    return {};
}

QList<SavedRow> resumedRows(QList<SavedRow> saved)
{
    QList<SavedRow> resumed;
    for (SavedRow &row : saved) {
        // Skipped ahead of the removal below, so a completed row's file is not touched.
        if (row.row.rowState == RowState::Completed)
            continue;
        // This has to run before the state and the identity are reset, since it needs both. The
        // result of the removal is not looked at: the row comes back even if its part file stays.
        if (row.reservedOutput && row.row.rowState == RowState::Converting && isOwnPartFile(*row.reservedOutput))
            QFile::remove(row.reservedOutput->path);
        // The paths and the new size belong to the conversion that broke off. Failed and Examining
        // rows keep their state.
        if (row.row.rowState == RowState::Converting) {
            row.row.rowState = RowState::Ready;
            row.row.outputPath.clear();
            row.row.partPath.clear();
            row.row.newSizeKilobytes.reset();
        }
        row.reservedOutput.reset();
        resumed.append(std::move(row));
    }
    return resumed;
}
