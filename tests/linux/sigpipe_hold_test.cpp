// The SIGPIPE hold of the services that talk to the X server: a write to a connection that has
// gone fails inside a hold and ends the program outside one, whatever the program did with the
// signal before. Each case runs in a child process of its own, since signal dispositions belong
// to the whole process.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/linux/sigpipe_hold.h"

namespace {

// A write into a pipe whose reader has gone: true when it failed with EPIPE (and the process
// lived to see it).
bool brokenWriteFails() {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    close(fds[0]);
    const ssize_t n = write(fds[1], "x", 1);
    const int err = errno;
    close(fds[1]);
    return n < 0 && err == EPIPE;
}

volatile sig_atomic_t foreignCalls = 0;
extern "C" void countSigpipe(int) {
    foreignCalls = foreignCalls + 1;
}

// How a child ended: its exit status, or 128 + the signal that ended it.
int runChild(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

enum class Before { Default, Ignored, ForeignHandler };

struct Case {
    const char* what;
    Before before;
    sigpipe_detail::Way expectedWay;
    // Written while held, nested holds, and after the last hold ended.
    int expectedEnd; // 0: lived on; 128 + SIGPIPE: ended by the signal
    int foreignCallsAfter;
};

} // namespace

TEST(SigpipeHold, ABrokenWriteFailsInsideAHoldAndKeepsItsMeaningOutside) {
    const Case cases[] = {
        {"default action: the filter is installed, outside a hold the write ends the program", Before::Default,
         sigpipe_detail::Way::Filter, 128 + SIGPIPE, 0},
        {"ignored: the program goes on ignoring it", Before::Ignored, sigpipe_detail::Way::Filter, 0, 0},
        {"another handler: blocked while held, the handler still sees the one outside", Before::ForeignHandler,
         sigpipe_detail::Way::Block, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int end = runChild([&] {
            if (c.before == Before::Default)
                std::signal(SIGPIPE, SIG_DFL);
            else if (c.before == Before::Ignored)
                std::signal(SIGPIPE, SIG_IGN);
            else
                std::signal(SIGPIPE, countSigpipe);
            const sigpipe_detail::Way way = sigpipe_detail::installFilter();
            if (way != c.expectedWay)
                return 10;
            // The program's own disposition is left as it was, where it was not the default.
            struct sigaction now {};
            sigaction(SIGPIPE, nullptr, &now);
            if (c.before == Before::Ignored && now.sa_handler != SIG_IGN)
                return 11;
            if (c.before == Before::ForeignHandler && now.sa_handler != countSigpipe)
                return 12;
            {
                SigpipeHold outer(way);
                if (!brokenWriteFails())
                    return 13;
                {
                    SigpipeHold inner(way);
                    if (!brokenWriteFails())
                        return 14;
                }
                // Still held by the outer one.
                if (!brokenWriteFails())
                    return 15;
            }
            // A signal raised while held never reaches the program's own handler later.
            if (foreignCalls != 0)
                return 16;
            const bool failed = brokenWriteFails();
            if (foreignCalls != c.foreignCallsAfter)
                return 17;
            return failed ? 0 : 18;
        });
        EXPECT_EQ(end, c.expectedEnd);
    }
}

TEST(SigpipeHold, AHoldInOneThreadDoesNotCoverAnother) {
    const int end = runChild([] {
        std::signal(SIGPIPE, SIG_DFL);
        const sigpipe_detail::Way way = sigpipe_detail::installFilter();
        SigpipeHold held(way);
        int result = 0;
        std::thread other([&] { result = brokenWriteFails() ? 0 : 20; });
        other.join();
        return result;
    });
    EXPECT_EQ(end, 128 + SIGPIPE);
}

TEST(SigpipeHold, ProgramsStartedLaterGetTheDefaultAction) {
    // A handler does not survive exec, so a program started from this one dies of SIGPIPE as it
    // expects to.
    const int end = runChild([] {
        std::signal(SIGPIPE, SIG_DFL);
        sigpipe_detail::installFilter();
        SigpipeHold held;
        execlp("sh", "sh", "-c", "kill -PIPE $$; exit 3",
               static_cast<char*>(nullptr));
        return 99;
    });
    EXPECT_EQ(end, 128 + SIGPIPE);
}
