#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Runs the converter program as a child process. The child's standard output and
// standard error arrive merged in one pipe, in the order written; its standard input is
// /dev/null. No shell is involved: the program gets the arguments exactly as given. Each
// child inherits only its own pipe, so a run never waits for another run's child. Every
// child is reaped before its run returns.

// The output of a captured run is kept up to capacity - 1 bytes.
inline constexpr qsizetype probeCaptureCapacity = 51200;

// A monitored run reads chunks of at most chunkCapacity - 1 bytes.
inline constexpr qsizetype chunkCapacity = 5000;

// Runs the program until its output ends and returns what it printed, at most
// capacity - 1 bytes; anything further is read and dropped. The child is then stopped.
// A program that cannot be started yields an empty text.
QByteArray runCapturedChild(const QString &program, const QStringList &arguments, qsizetype capacity);

struct MonitoredHandlers
{
    // Given each chunk alone, in order; returns whether the chunk held progress.
    std::function<bool(QByteArrayView chunk)> handleChunk;
    // Called once the child has ended and everything it printed has been handled, with
    // the last chunk read (empty when it printed nothing) and whether any chunk held
    // progress.
    std::function<void(QByteArrayView lastChunk, bool progressSeen)> handleEnd;
    // Asked after every read, before the chunk is handled. A run found cancelled stops its
    // child at once; neither that chunk nor the end is handled.
    std::function<bool()> isCancelled;
};

// Runs the program to its end or to a cancel, sleeping while it is silent. Returns why
// the program could not be started, naming it; nothing when it ran.
std::optional<QString> runMonitoredChild(const QString &program, const QStringList &arguments,
                                         const MonitoredHandlers &handlers);
