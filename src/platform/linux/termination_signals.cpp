#include "platform/termination_signals.h"

#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace {
int pipeFds[2] = {-1, -1};

void onSignal(int sig) {
    char c = char(sig);
    [[maybe_unused]] ssize_t n = write(pipeFds[1], &c, 1);
}
} // namespace

int watchTerminationSignals() {
    if (pipeFds[0] >= 0)
        return pipeFds[0];
    if (pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        sigaction(sig, &sa, nullptr);
    return pipeFds[0];
}
