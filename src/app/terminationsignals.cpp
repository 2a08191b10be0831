/*
 * Carries a signal from its handler to the event loop: onSignal writes the number as one byte into
 * socket 0, and the notifier on socket 1 calls readSignal, which emits received. The handler has
 * no object to work on, so the socket pair is a global of the process. The destructor puts the
 * default handling back before it closes the pair.
 */
#include "app/terminationsignals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace shopdesk {

namespace {

int signalSockets[2] = {-1, -1};

void onSignal(int number)
{
    const char byte = char(number);
    // Nothing else is safe in a signal handler; a full pipe loses only a repeat.
    [[maybe_unused]] const ssize_t written = ::write(signalSockets[0], &byte, 1);
}

void catchSignal(int number, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // System calls that the signal interrupts are resumed where they can be, instead of failing
    // with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(number, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    // Non-blocking at both ends: the handler cannot hang on a full buffer, and the read loop ends
    // once the buffer is empty.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSockets) != 0) {
        qWarning("no socket pair for SIGTERM: a logout ends the program without its normal end");
        return;
    }
    notifier_ = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    // Handlers go in last, when the sockets and the notifier are ready for the byte.
    catchSignal(SIGTERM, onSignal);
    catchSignal(SIGHUP, onSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier_)
        return;
    catchSignal(SIGTERM, SIG_DFL);
    catchSignal(SIGHUP, SIG_DFL);
    ::close(signalSockets[0]);
    ::close(signalSockets[1]);
    signalSockets[0] = signalSockets[1] = -1;
}

void TerminationSignals::readSignal()
{
    char byte = 0;
    while (::read(signalSockets[1], &byte, 1) == 1)
        emit received(byte == char(SIGHUP) ? QStringLiteral("SIGHUP") : QStringLiteral("SIGTERM"));
}

} // namespace shopdesk
