#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

#include <functional>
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

// Runs the program to its end, sleeping while it is silent. A stop request ends the
// child at once, silent or not, and the run returns without handing on what was still
// unread and without handleEnd. Returns why the program could not be started, naming
// it; nothing when it ran.
std::optional<QString> runMonitoredChild(const QString &program, const QStringList &arguments,
                                         const MonitoredHandlers &handlers, std::stop_token stop = {});
