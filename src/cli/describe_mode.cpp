/*
 * Prints the stored description of given programs as tab-separated lines. describeMain checks the
 * arguments and sets up the run context, whose cache folder runDescribe needs to open the store.
 * runDescribe sends trouble to err and the table to out, and describeMain closes the store
 * afterwards.
 */
#include "cli/describe_mode.h"

#include "cli/linux_run.h"
#include "cli/terminal_args.h"
#include "probe/psys_probe.h"
#include "protection/pdesc.h"
#include "protection/store_startup.h"
#include "run/run_context.h"
#include "text/translated_text.h"
#include "watch/watcher.h"

std::string describeHeader() {
    return "FILE\tDESCRIPTION\tKEYWORDS";
}

std::string describeLine(const std::string& name) {
    return tableLine({tableCell(GetProcessFileName(name)), tableCell(GetProcessDescription(name)),
                      tableCell(GetProcessKeywords(name))});
}

int runDescribe(const std::vector<std::string>& names, std::FILE* out, std::FILE* err) {
    const StoreOpening opening = openProgramProcessDatabase(run().CacheDir);
    int status = 0;
    // A problem alone does not end the run: a store that is ready all the same still gets its
    // table printed, and status 1 is kept for the end.
    if (!opening.problem.empty()) {
        // The missing store is the program's own message; a failure's reason stays as it came.
        const std::string problem = opening.problem == ProcessDatabaseMissing
                                        ? translatedText("Messages", ProcessDatabaseMissing)
                                        : opening.problem;
        std::fprintf(err, "velocitrone: %s\n", problem.c_str());
        status = 1;
    }
    // With a problem and no ready store, err gets both messages and out not even the header.
    if (!opening.ready) {
        std::fprintf(err, "velocitrone: %s\n",
                     translatedText("Messages", ProcessDatabaseUnavailable).c_str());
        return 1;
    }
    // The running processes name the files whose own descriptions stand in for unknown names.
    if (run().watching())
        run().watcher().probe().update();
    if (!writeHeaderLine(out, describeHeader()))
        return 1;
    for (const auto& name : names)
        if (!writeLine(out, describeLine(name)))
            return 1;
    return status;
}

int describeMain(int argc, char** argv) {
    std::vector<std::string> names(argv + 2, argv + argc);
    if (names.empty()) {
        std::fprintf(stderr, "velocitrone: %s\n",
                     translatedText("Terminal", "--describe needs at least one program name").c_str());
        return 2;
    }
    LinuxRun machine(LinuxRun::ServicesAndRunContext);
    const int status = runDescribe(names, stdout, stderr);
    // Closed here, while machine still holds the run context and the platform.
    CloseProcessDatabase();
    return status;
}
