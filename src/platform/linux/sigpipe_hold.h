#pragma once
#include <csignal>
#include <ctime>
#include <pthread.h>

// Writing to a display that has gone raises SIGPIPE, whose default ends the program. While a
// service talks to the server, a SIGPIPE raised by this thread is dropped: the write then fails
// and the service lets go of the connection. Outside such talks SIGPIPE keeps its meaning.
//
// The services talk to the server many times a second, so a hold costs no system call: a
// handler installed once (where SIGPIPE still has its default action) drops the signal while
// the thread holds and otherwise restores the default and raises it again, which ends the
// program as before. A program that ignores SIGPIPE needs nothing. Only where someone else
// already handles SIGPIPE is the signal blocked for the hold's time, as it always was.
namespace sigpipe_detail {

inline thread_local int holds = 0;

extern "C" inline void dropHeldSigpipe(int) {
    if (holds > 0)
        return;
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
}

enum class Way { Filter, Block };

inline Way installFilter() {
    struct sigaction now {};
    if (sigaction(SIGPIPE, nullptr, &now) != 0)
        return Way::Block;
    if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN)
        return Way::Filter;
    if ((now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_DFL)
        return now.sa_handler == dropHeldSigpipe ? Way::Filter : Way::Block;
    struct sigaction filter {};
    filter.sa_handler = dropHeldSigpipe;
    sigemptyset(&filter.sa_mask);
    filter.sa_flags = SA_RESTART;
    return sigaction(SIGPIPE, &filter, nullptr) == 0 ? Way::Filter : Way::Block;
}

inline Way way() {
    static const Way chosen = installFilter();
    return chosen;
}

} // namespace sigpipe_detail

class SigpipeHold {
public:
    SigpipeHold() : SigpipeHold(sigpipe_detail::way()) {}
    // With the way chosen for this process; tests choose one for a process of their own.
    explicit SigpipeHold(sigpipe_detail::Way way) {
        ++sigpipe_detail::holds;
        if (way == sigpipe_detail::Way::Block && sigpipe_detail::holds == 1)
            block();
    }
    ~SigpipeHold() {
        if (blocked_)
            unblock();
        --sigpipe_detail::holds;
    }
    SigpipeHold(const SigpipeHold&) = delete;
    SigpipeHold& operator=(const SigpipeHold&) = delete;

private:
    void block() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
        blocked_ = true;
    }
    // One the hold caused is dropped before the old mask returns.
    void unblock() {
        sigset_t pending;
        if (!wasPending_ && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
            const timespec now{0, 0};
            sigtimedwait(&pipe_, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }

    sigset_t pipe_{};
    sigset_t old_{};
    bool wasPending_ = false;
    bool blocked_ = false;
};
