/*
 * Carries signals from the handler to the object's thread through a pipe: onSignal writes the
 * number as one byte, the notifier wakes deliver, and deliver emits it.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <array>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace {

constexpr std::array handledSignals {SIGTERM, SIGINT, SIGHUP};

// The handler may only write to a pipe; the rest happens on the object's thread.
std::array<int, 2> signalPipe {-1, -1};

void onSignal(int signalNumber)
{
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
}

void handleSignals(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are restarted where the system allows it, rather than
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signalNumber : handledSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    // Non-blocking at both ends: a full pipe cannot hold up the handler, and deliver's loop ends
    // once the pipe is empty.
    if (::pipe2(signalPipe.data(), O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationSignals::deliver);
    handleSignals(onSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier)
        return;
    // Handlers go before the pipe they write to is closed.
    handleSignals(SIG_DFL);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe = {-1, -1};
}

void TerminationSignals::deliver()
{
    unsigned char number = 0;
    while (::read(signalPipe[0], &number, 1) == 1)
        emit terminationRequested(number);
}
