/*
 * Runs the disk test from a terminal. diskTestMain settles the directory, installs the platform,
 * hands runDiskTest a progress printer and prints either its failure or the two speeds.
 */
#include "cli/disk_test_mode.h"

#include <cstdio>
#include <string>

#include "benchmarks/disk_benchmark.h"
#include "cli/linux_run.h"
#include "cli/terminal_progress.h"
#include "platform/platform.h"
#include "platform/termination_signals.h"
#include "run/run_context.h"
#include "text/translated_text.h"

int diskTestMain(int argc, char** argv) {
    // The message names the last argument: for "--disk-test a b" that is b.
    if (argc > 3 || (argc == 3 && argv[2][0] == '-')) {
        std::fprintf(stderr, "velocitrone: %s\n",
                     withArguments(translatedText("Terminal", "%1: unexpected argument \"%2\""),
                                   {"--disk-test", argv[argc - 1]})
                         .c_str());
        return 2;
    }
    std::string dir = argc == 3 ? argv[2] : "";
    // The run context is started just for its cache folder, so a given directory does without it.
    // An empty argument counts as none given.
    LinuxRun machine(dir.empty() ? LinuxRun::ServicesAndRunContext : LinuxRun::ServicesOnly);
    if (dir.empty())
        dir = run().CacheDir;
    // Ctrl+C stops the phase that runs; the file is still deleted and the memory given back.
    watchTerminationSignals();
    Processes& processes = *platform().processes;
    const uint32_t usual = processes.GetPriorityClass(processes.GetCurrentProcessId());
    TerminalProgress report(stdout);
    DiskSamplers disks;
    DiskTestResult result = runDiskTest(report, disks, dir, usual);
    if (!result.failure.empty()) {
        report.results(result.failure);
        return 1;
    }
    report.results(
        {{withArgument(translatedText("Terminal", "Write speed: %1 MB/s"), wholeMegabytes(result.writeRate))},
         {withArgument(translatedText("Terminal", "Read speed: %1 MB/s"), wholeMegabytes(result.readRate))}});
    // A signal gives 1 even when the result is complete, as does output that could not be written.
    return result.complete && report.written() && !terminationRequested() ? 0 : 1;
}
