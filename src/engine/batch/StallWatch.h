#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>

class ConversionList;
class JobScheduler;

// Marks a converting row stalled once it has reported no progress for stallTime: a
// stopped or hung ffmpeg shows instead of an old estimate. Nothing is ended on a guess;
// the row goes on as soon as progress comes, and the run ends only as runs do. It looks
// while a run is active, on the user-interface thread.
class StallWatch final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds usualStallTime = std::chrono::seconds(30);

    StallWatch(const JobScheduler &scheduler, ConversionList &list,
               std::chrono::milliseconds stallTime = usualStallTime, QObject *parent = nullptr);

signals:
    void rowStalled(quint64 rowId);

private:
    void markStalledRows();

    ConversionList &list;
    const std::chrono::milliseconds stallTime;
    QTimer timer;
};
