#include "platform/ChildRunner.h"

#include "platform/ProgramArguments.h"

#include <QDeadlineTimer>

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// A captured run reads in small steps; its output is a few kilobytes.
constexpr qsizetype captureStep = 1024;

// How long a killed child is waited for. It ends at once unless the kernel holds it, on a
// hung disk say; then it is left to the system rather than holding up the program.
constexpr int killedChildWaitMilliseconds = 5000;

QString startFailure(const QString &program, int error)
{
    std::array<char, 256> buffer {};
    // The GNU strerror_r returns the message, in the buffer or elsewhere.
    const char *reason = ::strerror_r(error, buffer.data(), buffer.size());
    return QStringLiteral("The converter program \"%1\" could not be started: %2.")
        .arg(program, QString::fromLocal8Bit(reason));
}

// A descriptor closed when it goes.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : fd(fd) { }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int get() const { return fd; }

private:
    int fd;
};

// The owner of one started child: its process and the parent's end of its pipe.
// Letting go of it stops the child, if it has not been reaped yet, and reaps it.
class Child
{
public:
    Child(pid_t pid, int readEnd) : pid(pid), readEnd(readEnd) { }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    ~Child()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL); // harmless when the child has already ended
            if (endsWithin(killedChildWaitMilliseconds))
                waitForEnd();
        }
    }

    int output() const { return readEnd.get(); }

    // Returns the number of bytes read; 0 at the end of the output, which a failed read
    // also counts as. Sleeps until output is waiting when there is none.
    qsizetype read(char *buffer, qsizetype size)
    {
        for (;;) {
            const ssize_t count = ::read(readEnd.get(), buffer, std::size_t(size));
            if (count >= 0)
                return count;
            if (errno != EINTR)
                return 0;
        }
    }

    // Whether the child has ended, or ends within the time; without a process
    // descriptor it is taken to end, as a killed process does.
    bool endsWithin(int milliseconds) const
    {
        const Descriptor process(int(::syscall(SYS_pidfd_open, pid, 0)));
        if (process.get() < 0)
            return true;
        pollfd ended {process.get(), POLLIN, 0};
        while (::poll(&ended, 1, milliseconds) < 0 && errno == EINTR) {
        }
        return (ended.revents & POLLIN) != 0;
    }

    ChildExit waitForEnd()
    {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        pid = -1;
        if (WIFEXITED(status))
            return {true, WEXITSTATUS(status), 0};
        return {false, 0, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
    }

private:
    pid_t pid;
    Descriptor readEnd;
};

class SpawnSettings
{
public:
    // Without an input end its standard input is /dev/null; without an error end its
    // standard error goes where its output goes.
    explicit SpawnSettings(int writeEnd, int inputEnd = -1, bool errorsDropped = false)
    {
        ::posix_spawn_file_actions_init(&actions);
        if (inputEnd >= 0)
            ::posix_spawn_file_actions_adddup2(&actions, inputEnd, STDIN_FILENO);
        else
            ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_adddup2(&actions, writeEnd, STDOUT_FILENO);
        if (errorsDropped)
            ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        else
            ::posix_spawn_file_actions_adddup2(&actions, writeEnd, STDERR_FILENO);
        // Our own pipes are close-on-exec already; this also keeps out any descriptor
        // that someone else in the process opened without that flag.
        ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

        ::posix_spawnattr_init(&attributes);
        sigset_t noSignals;
        sigemptyset(&noSignals);
        ::posix_spawnattr_setsigmask(&attributes, &noSignals);
        // A process group of its own: Ctrl+C in a terminal reaches the program, which
        // stops its children itself, rather than each child ending on its own account.
        ::posix_spawnattr_setpgroup(&attributes, 0);
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
    }
    SpawnSettings(const SpawnSettings &) = delete;
    SpawnSettings &operator=(const SpawnSettings &) = delete;

    ~SpawnSettings()
    {
        ::posix_spawnattr_destroy(&attributes);
        ::posix_spawn_file_actions_destroy(&actions);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

struct StartedChild
{
    pid_t pid = -1;
    int readEnd = -1;
    QString failure;
};

StartedChild startChild(const QString &program, const QStringList &arguments)
{
    std::array<int, 2> pipeEnds {};
    if (::pipe2(pipeEnds.data(), O_CLOEXEC) != 0)
        return {-1, -1, startFailure(program, errno)};
    const int readEnd = pipeEnds[0];
    const int writeEnd = pipeEnds[1];

    const ProgramArguments argv(program, arguments);
    pid_t pid = -1;
    const SpawnSettings settings(writeEnd);
    const int error =
        ::posix_spawn(&pid, argv.program(), &settings.actions, &settings.attributes, argv.argv(), environ);
    // Only the child holds the write end now, so the output ends when the child has gone.
    ::close(writeEnd);
    if (error != 0) {
        ::close(readEnd);
        return {-1, -1, startFailure(program, error)};
    }
    return {pid, readEnd, QString()};
}

// Wakes a sleeping run when its stop is requested, from whichever thread asks.
class StopSignal
{
public:
    explicit StopSignal(std::stop_token stop)
        : event(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
        , stop(std::move(stop))
        , wake(this->stop, [this] {
            const quint64 one = 1;
            [[maybe_unused]] const ssize_t written = ::write(event.get(), &one, sizeof one);
        })
    {
    }

    int descriptor() const { return event.get(); }
    bool requested() const { return stop.stop_requested(); }

private:
    Descriptor event;
    std::stop_token stop;
    std::stop_callback<std::function<void()>> wake;
};

// Sleeps until the child's output has something to read (or has ended), the stop is
// requested or the deadline passes. Returns false when the run is to stop.
bool waitForOutput(const Child &child, const StopSignal &stop, QDeadlineTimer deadline = QDeadlineTimer::Forever)
{
    std::array<pollfd, 2> watched {{{child.output(), POLLIN, 0}, {stop.descriptor(), POLLIN, 0}}};
    // Without an event descriptor the stop is still seen between reads.
    const nfds_t count = stop.descriptor() >= 0 ? 2 : 1;
    while (!stop.requested()) {
        const int ready = ::poll(watched.data(), count, deadline.isForever() ? -1 : int(deadline.remainingTime()));
        if (ready == 0)
            return false;
        if (ready > 0 || errno != EINTR)
            return !stop.requested();
    }
    return false;
}

} // namespace

QByteArray runCapturedChild(const QString &program, const QStringList &arguments, qsizetype capacity,
                            std::stop_token stop, QDeadlineTimer deadline)
{
    const StopSignal stopSignal(std::move(stop));
    if (stopSignal.requested())
        return {};
    const StartedChild started = startChild(program, arguments);
    if (!started.failure.isEmpty())
        return {};
    Child child(started.pid, started.readEnd);

    const qsizetype limit = std::max<qsizetype>(capacity - 1, 0);
    QByteArray output(limit, Qt::Uninitialized);
    std::array<char, captureStep> dropped;
    qsizetype stored = 0;
    for (;;) {
        if (!waitForOutput(child, stopSignal, deadline))
            break;
        const bool full = stored == limit;
        char *target = full ? dropped.data() : output.data() + stored;
        const qsizetype count = child.read(target, full ? captureStep : std::min(captureStep, limit - stored));
        if (count == 0)
            break;
        if (!full)
            stored += count;
    }
    output.truncate(stored);
    return output;
}

std::optional<QString> runMonitoredChild(const QString &program, const QStringList &arguments,
                                         const MonitoredHandlers &handlers, std::stop_token stop)
{
    const StopSignal stopSignal(std::move(stop));
    if (stopSignal.requested())
        return std::nullopt;
    const StartedChild started = startChild(program, arguments);
    if (!started.failure.isEmpty())
        return started.failure;
    Child child(started.pid, started.readEnd);

    std::array<char, chunkCapacity> chunk;
    qsizetype chunkLength = 0;
    bool progressSeen = false;
    for (;;) {
        if (!waitForOutput(child, stopSignal))
            return std::nullopt;
        const qsizetype count = child.read(chunk.data(), chunkCapacity - 1);
        if (count == 0)
            break;
        chunkLength = count;
        if (handlers.handleChunk(QByteArrayView(chunk.data(), chunkLength)))
            progressSeen = true;
    }
    // The output has ended, so the child is ending; its end comes before the verdict.
    const ChildExit exit = child.waitForEnd();
    handlers.handleEnd(QByteArrayView(chunk.data(), chunkLength), progressSeen, exit);
    return std::nullopt;
}

// The helper's end of its socket, with what has been read past the last answer.
struct AnsweringChild::Running
{
    Running(pid_t pid, int socketEnd) : child(pid, socketEnd) { }
    Child child;
    QByteArray unread;
};

AnsweringChild::AnsweringChild(const QString &program, const QStringList &arguments)
{
    std::array<int, 2> ends {};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) != 0) {
        failure = startFailure(program, errno);
        return;
    }
    const Descriptor childEnd(ends[1]);
    const ProgramArguments argv(program, arguments);
    pid_t pid = -1;
    const SpawnSettings settings(childEnd.get(), childEnd.get(), true);
    const int error =
        ::posix_spawn(&pid, argv.program(), &settings.actions, &settings.attributes, argv.argv(), environ);
    if (error != 0) {
        ::close(ends[0]);
        failure = startFailure(program, error);
        return;
    }
    running = std::make_unique<Running>(pid, ends[0]);
}

AnsweringChild::~AnsweringChild() = default;

AnsweringChild::Exchange AnsweringChild::ask(QByteArrayView request, std::stop_token stop, QDeadlineTimer deadline)
{
    if (!running)
        return {Outcome::Ended, {}, {}};
    const int socketEnd = running->child.output();
    // A helper that has gone must not take the program with it: no SIGPIPE.
    for (qsizetype sent = 0; sent < request.size();) {
        const ssize_t count = ::send(socketEnd, request.data() + sent, std::size_t(request.size() - sent), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return end();
        sent += count;
    }
    const StopSignal stopSignal(std::move(stop));
    std::array<char, captureStep> buffer;
    for (;;) {
        const qsizetype lineEnd = running->unread.indexOf('\n');
        if (lineEnd >= 0) {
            QByteArray answer = running->unread.first(lineEnd);
            running->unread.remove(0, lineEnd + 1);
            return {Outcome::Answered, answer, {}};
        }
        if (!waitForOutput(running->child, stopSignal, deadline)) {
            running.reset();
            return {stopSignal.requested() ? Outcome::Stopped : Outcome::TimedOut, {}, {}};
        }
        const qsizetype count = running->child.read(buffer.data(), buffer.size());
        if (count == 0)
            return end();
        running->unread.append(buffer.data(), count);
    }
}

AnsweringChild::Exchange AnsweringChild::end()
{
    running->child.endsWithin(killedChildWaitMilliseconds);
    const ChildExit exit = running->child.waitForEnd();
    running.reset();
    return {Outcome::Ended, {}, exit};
}
