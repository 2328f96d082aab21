#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

// Runs the converter program as a child process. The child's standard output and
// standard error arrive merged in one pipe, in the order written; its standard input is
// /dev/null. No shell is involved: the program gets the arguments exactly as given. Each
// child inherits only its own pipe, so a run never waits for another run's child. Every
// child is reaped before its run returns, and dies with the program even when the program
// is killed outright, so that no orphan goes on writing an output.

// The output of a captured run is kept up to capacity - 1 bytes.
inline constexpr qsizetype probeCaptureCapacity = 51200;

// A monitored run reads chunks of at most chunkCapacity - 1 bytes.
inline constexpr qsizetype chunkCapacity = 5000;

// Runs the program until its output ends and returns what it printed, at most
// capacity - 1 bytes; anything further is read and dropped. The child is then stopped;
// so it is at a stop request or at the deadline, and what it printed so far is returned.
// A program that cannot be started yields an empty text.
QByteArray runCapturedChild(const QString &program, const QStringList &arguments, qsizetype capacity,
                            std::stop_token stop = {}, QDeadlineTimer deadline = QDeadlineTimer::Forever);

// How a child ended, as waitpid tells it.
struct ChildExit
{
    bool exitedNormally = false; // it called exit, rather than being ended by a signal
    int exitStatus = 0;          // its exit status when it exited normally
    int signal = 0;              // the signal that ended it otherwise

    bool succeeded() const { return exitedNormally && exitStatus == 0; }
    bool operator==(const ChildExit &) const = default;
};

struct MonitoredHandlers
{
    // Given each chunk alone, in order; returns whether the chunk held progress.
    std::function<bool(QByteArrayView chunk)> handleChunk;
    // Called once the child has ended and everything it printed has been handled, with
    // the last chunk read (empty when it printed nothing), whether any chunk held
    // progress, and how the child ended.
    std::function<void(QByteArrayView lastChunk, bool progressSeen, ChildExit exit)> handleEnd;
};

// The descriptor under which a monitored child finds the open file it is handed, so that
// it can be named "/dev/fd/3": the child opens that very file, whatever its name leads
// to by then.
inline constexpr int sharedFileDescriptor = 3;

// Runs the program to its end, sleeping while it is silent. A stop request ends the
// child at once, silent or not, and the run returns without handing on what was still
// unread and without handleEnd. Returns why the program could not be started, naming
// it; nothing when it ran. sharedFile, an open descriptor of this process, becomes the
// child's sharedFileDescriptor; -1 hands over none.
std::optional<QString> runMonitoredChild(const QString &program, const QStringList &arguments,
                                         const MonitoredHandlers &handlers, std::stop_token stop = {},
                                         int sharedFile = -1);

// A long-lived helper that answers each line it is given with one line: its standard
// input and output are one socket, its standard error is dropped. It is started when
// made and stopped and reaped when let go; one thread uses it at a time.
class AnsweringChild
{
public:
    AnsweringChild(const QString &program, const QStringList &arguments);
    AnsweringChild(const AnsweringChild &) = delete;
    AnsweringChild &operator=(const AnsweringChild &) = delete;
    ~AnsweringChild();

    enum class Outcome {
        Answered,
        Ended,    // the helper was gone or went before it answered
        TimedOut, // it was stopped at the deadline
        Stopped,  // it was stopped at the stop request
    };
    struct Exchange
    {
        Outcome outcome;
        QByteArray answer; // the line without its end
        ChildExit exit;    // how it ended, when it did by itself
    };

    // Sends the request (a line with its end) and waits for the answer. A helper that
    // ends, times out or is stopped is gone afterwards: isRunning() tells.
    Exchange ask(QByteArrayView request, std::stop_token stop, QDeadlineTimer deadline);

    bool isRunning() const { return bool(running); }
    // Why it could not be started; empty when it was.
    QString whyNotStarted() const { return failure; }

private:
    struct Running;
    Exchange reapEnded();

    std::unique_ptr<Running> running;
    QString failure;
};
