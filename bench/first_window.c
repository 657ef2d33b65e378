/* How long a program takes from its exec to its first window on the screen: forks, execs the
 * command given and waits for the first MapNotify of a top-level window (a child of the root,
 * so a window manager's frame counts) at least 200 x 150 pixels large. Prints the milliseconds,
 * or fails after 30 s. The window is left to the caller, who ends the program.
 * Build: cc -O2 -o first_window bench/first_window.c -lX11
 * Run:   first_window PROGRAM [ARGS...]   (prints "MS PID") */
#include <X11/Xlib.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: first_window PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "first_window: no X display\n");
        return 2;
    }
    Window root = DefaultRootWindow(d);
    XSelectInput(d, root, SubstructureNotifyMask);
    XSync(d, False);
    const double start = nowMs();
    pid_t child = fork();
    if (child == 0) {
        /* The program's output is not the caller's: a caller reading ours waits for no one. */
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        close(ConnectionNumber(d));
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    const int fd = ConnectionNumber(d);
    while (nowMs() - start < 30000) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type != MapNotify || e.xmap.event != root)
                continue;
            XWindowAttributes a;
            if (XGetWindowAttributes(d, e.xmap.window, &a) && a.width >= 200 && a.height >= 150) {
                printf("%.0f %d\n", nowMs() - start, (int)child);
                return 0;
            }
        }
        fd_set in;
        FD_ZERO(&in);
        FD_SET(fd, &in);
        struct timeval tv = {0, 100000};
        select(fd + 1, &in, NULL, NULL, &tv);
    }
    fprintf(stderr, "first_window: no window within 30 s\n");
    printf("- %d\n", (int)child);
    return 1;
}
