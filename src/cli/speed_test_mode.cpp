/*
 * Runs the Internet speed test on a terminal. speedTestMain sets up the run and the signal watch,
 * reads the links, and lets runSpeedTest report its steps through TerminalProgress. The outcome
 * then decides the result lines and the exit status.
 */
#include "cli/speed_test_mode.h"

#include <cstdio>
#include <string>

#include "benchmarks/internet_speed.h"
#include "cli/linux_run.h"
#include "cli/terminal_progress.h"
#include "monitors/net_info.h"
#include "platform/app_dir.h"
#include "platform/termination_signals.h"
#include "run/run_context.h"
#include "text/translated_text.h"

#ifndef VELOCITRONE_WEB_HOST
#error "VELOCITRONE_WEB_HOST comes from the build settings"
#endif

int speedTestMain(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "velocitrone: %s\n",
                     withArguments(translatedText("Terminal", "%1: unexpected argument \"%2\""),
                                   {"--speed-test", argv[2]})
                         .c_str());
        return 2;
    }
    LinuxRun machine(LinuxRun::ServicesAndRunContext);
    // Ctrl+C stops the waits; the worker is stopped and its transfer ended before the program ends.
    watchTerminationSignals();
    // Despite the variable's name, runSpeedTest receives the run's cache directory.
    const std::string appDir = run().CacheDir;
    const SpeedTestLinks links =
        readSpeedTestLinks(VELOCITRONE_WEB_HOST, run().ConfigDir, findDeliveredFile("links.ini"));
    TerminalProgress report(stdout);
    NetworkSampler network;
    SpeedTestOutcome outcome = runSpeedTest(report, network, links, appDir);
    // Only Failed prints a result line, with its error text on stderr when there is one; another
    // end without a measurement returns 1 without results.
    if (outcome.end != SpeedTestEnd::Measured) {
        if (outcome.end == SpeedTestEnd::Failed) {
            report.results({{translatedText("Operations", "Unable to Connect to Server")}});
            if (!outcome.error.empty())
                std::fprintf(stderr, "velocitrone: %s\n", outcome.error.c_str());
        }
        return 1;
    }
    SpeedFigures f = speedFigures(double(outcome.bitsPerSecond), DescribeNetworkConnection(), "");
    report.results({{withArgument(translatedText("Operations", "Current Bandwidth: %1"), f.shown)}});
    // A measured speed still gives 1 when a line could not be written or a termination signal came
    // in meanwhile.
    return report.written() && !terminationRequested() ? 0 : 1;
}
