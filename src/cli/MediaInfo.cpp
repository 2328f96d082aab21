/*
 * Examines the files on several threads, then prints all records from the calling thread. The
 * workers share an atomic index and put each record into the slot of its file, so the output
 * follows the given order whichever probe ends first. One file that was not examined is enough for
 * the failure status.
 */
#include "cli/MediaInfo.h"

#include "cli/ConsoleOutput.h"
#include "cli/ExitStatus.h"
#include "media/ProbeHelper.h"

#include <QJsonDocument>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

std::vector<MediaRecord> examineAll(const QList<NamedFile> &files)
{
    std::vector<MediaRecord> records(std::size_t(files.size()));
    std::atomic<qsizetype> next = 0;
    const auto examineNext = [&] {
        ProbeHelper helper;
        // The atomic increment hands each index to one thread only, so no two write the same
        // record.
        for (qsizetype at = next++; at < files.size(); at = next++)
            records[std::size_t(at)] = helper.examine(files[at].path);
    };
    // hardware_concurrency may return 0, hence the lower bound. With 8 cores and 3 files, 3
    // threads start.
    const int helpers = std::clamp<int>(int(std::thread::hardware_concurrency()), 1, int(files.size()));
    {
        // A jthread joins when destroyed, so the block ends only after the last record is written.
        std::vector<std::jthread> threads;
        for (int started = 0; started < helpers; ++started)
            threads.emplace_back(examineNext);
    }
    return records;
}

QString infoBlock(const MediaRecord &record)
{
    if (record.examination != Examination::Examined)
        return QStringLiteral("%1: %2\n").arg(record.path, record.failure);
    return record.dump;
}

} // namespace

int showMediaInfo(const QList<NamedFile> &files, bool json)
{
    std::vector<MediaRecord> records = examineAll(files);
    bool allExamined = true;
    for (qsizetype at = 0; at < files.size(); ++at) {
        MediaRecord &record = records[std::size_t(at)];
        // Named as given, as the other reports name files.
        record.path = files[at].displayName;
        allExamined = allExamined && record.examination == Examination::Examined;
        if (json)
            writeLine(stdout, QString::fromUtf8(QJsonDocument(mediaRecordToJson(record)).toJson(QJsonDocument::Compact)));
        else
            writeLine(stdout, infoBlock(record));
    }
    return allExamined ? allConvertedStatus : someFailedStatus;
}
