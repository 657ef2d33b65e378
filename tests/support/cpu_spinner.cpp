// A CPU load for the tests that need a busy machine, made to fit the machine it runs on:
//   vt_cpu_spinner [THREADS]
// Spins THREADS threads (by default one per processor online, the count the program divides
// its CPU figures by) in one process, until it is ended by a signal. One process holding every
// processor is what crash recovery must see as taking more than half of the machine; a count of
// 1 is a program that uses one processor of many. Bad arguments exit 64.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

[[noreturn]] void spin() {
    volatile unsigned long n = 0;
    for (;;)
        n = n + 1;
}

} // namespace

int main(int argc, char** argv) {
    long threads = sysconf(_SC_NPROCESSORS_ONLN);
    if (argc > 2) {
        std::fprintf(stderr, "usage: vt_cpu_spinner [THREADS]\n");
        return 64;
    }
    if (argc == 2) {
        char* end = nullptr;
        threads = std::strtol(argv[1], &end, 10);
        if (end == argv[1] || *end != '\0' || threads < 1 || threads > 4096) {
            std::fprintf(stderr, "vt_cpu_spinner: bad thread count '%s'\n", argv[1]);
            return 64;
        }
    }
    if (threads < 1)
        threads = 1;
    // The main thread is one of the spinners.
    std::vector<std::thread> others;
    for (long i = 1; i < threads; ++i)
        others.emplace_back(spin);
    spin();
}
