/*
 * Turns SIGTERM, SIGHUP and SIGINT into bytes on a pipe whose read end the caller can wait on. The
 * first signal also sets a flag and starts an alarm that ends the process if it is still running
 * after the grace time.
 */
#include "platform/termination_signals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace {
int pipeFds[2] = {-1, -1};
volatile sig_atomic_t requested = 0;
constexpr unsigned graceSeconds = 2;

void onAlarm(int) {
    const char msg[] = "velocitrone: not ended 2 s after a termination signal; ending now\n";
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, msg, sizeof msg - 1);
    _exit(1);
}

void onSignal(int sig) {
    int saved = errno;
    // Further signals do not restart the alarm, so they cannot postpone the end.
    if (!requested) {
        requested = 1;
        alarm(graceSeconds);
    }
    char c = char(sig);
    // The pipe does not block, so a full one loses the byte instead of hanging the handler.
    [[maybe_unused]] ssize_t n = write(pipeFds[1], &c, 1);
    errno = saved;
}
} // namespace

int watchTerminationSignals() {
    if (pipeFds[0] >= 0)
        return pipeFds[0];
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    struct sigaction sa {};
    sa.sa_handler = onAlarm;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGALRM, &sa, nullptr);
    sa.sa_handler = onSignal;
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        sigaddset(&sa.sa_mask, sig);
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        // A hangup or interrupt ignored by whoever started us (nohup, a background job) stays
        // ignored, as the starter meant.
        struct sigaction old {};
        if (sig != SIGTERM && sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        sigaction(sig, &sa, nullptr);
    }
    return pipeFds[0];
}

bool terminationRequested() {
    return requested != 0;
}
