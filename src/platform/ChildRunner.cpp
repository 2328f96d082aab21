#include "platform/ChildRunner.h"

#include "platform/ProgramArguments.h"

#include <QDeadlineTimer>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <pthread.h>
#include <sys/prctl.h>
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
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        std::swap(fd, other.fd);
        return *this;
    }
    int get() const { return fd; }
    int handOver() { return std::exchange(fd, -1); }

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

// Where a child's standard streams go: its output (and errors) to output; its input from
// input, or /dev/null without one; its errors nowhere when dropped.
struct ChildEnds
{
    int output;
    int input = -1;
    bool errorsDropped = false;
    int sharedFile = -1; // becomes the child's descriptor sharedFileDescriptor when given
};

// Everything the child does between fork and exec, with only calls that are safe there;
// why exec failed goes to the parent through the error pipe.
[[noreturn]] void becomeChild(const ProgramArguments &argv, const ChildEnds &ends, int errorEnd, pid_t parent)
{
    // The child dies with the program, even when the program is killed outright. The
    // kernel sends the signal when the thread that forked ends; that thread is the one
    // that reaps the child, so it ends after the child in any other case.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
        ::_exit(127);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &byDefault, nullptr); // fails harmlessly for those that cannot change
    sigset_t noSignals;
    sigemptyset(&noSignals);
    ::sigprocmask(SIG_SETMASK, &noSignals, nullptr);
    // A process group of its own: Ctrl+C in a terminal reaches the program, which stops
    // its children itself, rather than each child ending on its own account.
    ::setpgid(0, 0);
    const int input = ends.input >= 0 ? ends.input : ::open("/dev/null", O_RDONLY);
    const int errors = ends.errorsDropped ? ::open("/dev/null", O_WRONLY) : ends.output;
    if (input < 0 || errors < 0 || ::dup2(input, STDIN_FILENO) < 0 || ::dup2(ends.output, STDOUT_FILENO) < 0
        || ::dup2(errors, STDERR_FILENO) < 0) {
        const int error = errno;
        [[maybe_unused]] const ssize_t written = ::write(errorEnd, &error, sizeof error);
        ::_exit(127);
    }
    int firstClosed = STDERR_FILENO + 1;
    if (ends.sharedFile >= 0) {
        // The error pipe must not be the descriptor the shared file takes.
        if (errorEnd == sharedFileDescriptor)
            errorEnd = ::fcntl(errorEnd, F_DUPFD_CLOEXEC, sharedFileDescriptor + 1);
        // dup2 onto itself would keep the close-on-exec flag.
        const bool shared = ends.sharedFile == sharedFileDescriptor
            ? ::fcntl(sharedFileDescriptor, F_SETFD, 0) == 0
            : ::dup2(ends.sharedFile, sharedFileDescriptor) == sharedFileDescriptor;
        if (errorEnd < 0 || !shared) {
            const int error = errno;
            [[maybe_unused]] const ssize_t written = ::write(errorEnd, &error, sizeof error);
            ::_exit(127);
        }
        firstClosed = sharedFileDescriptor + 1;
    }
    // Our own pipes are close-on-exec already; this also keeps out any descriptor that
    // someone else in the process opened without that flag.
    ::close_range(firstClosed, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execve(argv.program(), argv.argv(), environ);
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(errorEnd, &error, sizeof error);
    ::_exit(127);
}

// Blocks every signal in this thread while it lives, so that no handler of the program
// runs in a child before the child has set its signals back to their defaults.
class SignalsHeld
{
public:
    SignalsHeld()
    {
        sigset_t all;
        sigfillset(&all);
        ::pthread_sigmask(SIG_SETMASK, &all, &previous);
    }
    SignalsHeld(const SignalsHeld &) = delete;
    SignalsHeld &operator=(const SignalsHeld &) = delete;
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous, nullptr); }

private:
    sigset_t previous;
};

struct StartedChild
{
    pid_t pid = -1;
    int readEnd = -1;
    QString failure;
};

struct ForkedChild
{
    pid_t pid = -1;
    QString failure;
};

// Starts the program with its streams at ends; ends.output must be close-on-exec in the
// parent, which keeps its own descriptors.
ForkedChild forkChild(const QString &program, const QStringList &arguments, const ChildEnds &ends)
{
    std::array<int, 2> errorEnds {};
    if (::pipe2(errorEnds.data(), O_CLOEXEC) != 0)
        return {-1, startFailure(program, errno)};
    const Descriptor errorReadEnd(errorEnds[0]);
    Descriptor errorWriteEnd(errorEnds[1]);

    const ProgramArguments argv(program, arguments);
    const pid_t parent = ::getpid();
    pid_t pid = -1;
    {
        const SignalsHeld held;
        pid = ::fork();
        if (pid == 0)
            becomeChild(argv, ends, errorWriteEnd.get(), parent);
    }
    if (pid < 0)
        return {-1, startFailure(program, errno)};
    // The error pipe ends as soon as the child's exec succeeds.
    errorWriteEnd = Descriptor();
    int error = 0;
    ssize_t count = 0;
    while ((count = ::read(errorReadEnd.get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (count == sizeof error) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return {-1, startFailure(program, error)};
    }
    return {pid, QString()};
}

StartedChild startChild(const QString &program, const QStringList &arguments, int sharedFile = -1)
{
    std::array<int, 2> pipeEnds {};
    if (::pipe2(pipeEnds.data(), O_CLOEXEC) != 0)
        return {-1, -1, startFailure(program, errno)};
    Descriptor readEnd(pipeEnds[0]);
    // Only the child holds the write end once this goes: the output ends when the child has gone.
    const Descriptor writeEnd(pipeEnds[1]);
    const ForkedChild forked = forkChild(program, arguments, {writeEnd.get(), -1, false, sharedFile});
    if (forked.pid < 0)
        return {-1, -1, forked.failure};
    return {forked.pid, readEnd.handOver(), QString()};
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
                                         const MonitoredHandlers &handlers, std::stop_token stop, int sharedFile)
{
    const StopSignal stopSignal(std::move(stop));
    if (stopSignal.requested())
        return std::nullopt;
    const StartedChild started = startChild(program, arguments, sharedFile);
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
    const ForkedChild forked = forkChild(program, arguments, {childEnd.get(), childEnd.get(), true});
    if (forked.pid < 0) {
        ::close(ends[0]);
        failure = forked.failure;
        return;
    }
    running = std::make_unique<Running>(forked.pid, ends[0]);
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
            return reapEnded();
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
            return reapEnded();
        running->unread.append(buffer.data(), count);
    }
}

AnsweringChild::Exchange AnsweringChild::reapEnded()
{
    running->child.endsWithin(killedChildWaitMilliseconds);
    const ChildExit exit = running->child.waitForEnd();
    running.reset();
    return {Outcome::Ended, {}, exit};
}
