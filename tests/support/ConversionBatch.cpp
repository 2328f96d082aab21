/*
 * Runs a batch of commands on the calling thread and one extra thread, which draw positions from a
 * shared counter until none are left. A position serves as the row id too, so the host files the
 * outcome under it whatever order the commands end in. The host's map is shared by both threads
 * and guarded by its mutex. The extra thread is joined before the outcomes are gathered in order.
 */
#include "ConversionBatch.h"

#include "TestSupport.h"

#include "engine/conversion/ConversionWorker.h"

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace {

// A worker's host that keeps the outcome of each row; every run goes on to its end.
class OutcomeHost : public ConversionHost
{
public:
    void showProgress(RowTicket, const ConversionProgress &) override { }
    void finishRow(RowTicket ticket, const ConversionOutcome &outcome) override
    {
        std::lock_guard lock(mutex);
        outcomes[ticket.rowId] = outcome;
    }
    void workerEnded(RowTicket) override { }

    ConversionOutcome outcomeOf(quint64 rowId)
    {
        std::lock_guard lock(mutex);
        // Looking up a row that has no outcome yet adds a default one, so even this read needs the
        // lock.
        return outcomes[rowId];
    }

private:
    std::mutex mutex;
    std::map<quint64, ConversionOutcome> outcomes;
};

} // namespace

QList<ConversionOutcome> convertTwoAtATime(const QList<FittedCommand> &commands,
                                           const std::function<void(qsizetype, const ConversionOutcome &)> &finished)
{
    OutcomeHost host;
    std::atomic<int> next = 0;
    const auto convert = [&] {
        // The atomic step gives a position to one thread only. With three commands the threads
        // take 0 and 1, the first to end takes 2, and both stop on drawing 3 and 4.
        for (int at = next++; at < commands.size(); at = next++) {
            convertRow(workerStartFor(&host, RowTicket {quint64(at), 1, quint64(at)}, commands[at], 1), {});
            if (finished)
                finished(at, host.outcomeOf(at));
        }
    };
    std::thread second(convert);
    convert();
    second.join();

    QList<ConversionOutcome> outcomes;
    for (int at = 0; at < commands.size(); ++at)
        outcomes.append(host.outcomeOf(at));
    return outcomes;
}
