#include "cli/describe_mode.h"

#include "cli/linux_run.h"
#include "cli/terminal_args.h"
#include "probe/psys_probe.h"
#include "protection/pdesc.h"
#include "protection/store_startup.h"
#include "run/run_context.h"
#include "text/translated_text.h"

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
    if (!opening.problem.empty()) {
        std::fprintf(err, "velocitrone: %s\n", opening.problem.c_str());
        status = 1;
    }
    if (!opening.ready) {
        std::fprintf(err, "velocitrone: %s\n", ProcessDatabaseUnavailable);
        return 1;
    }
    // The running processes name the files whose own descriptions stand in for unknown names.
    if (sysProbe)
        sysProbe->update();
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
    CloseProcessDatabase();
    return status;
}
