/*
 * Installs the platform for as long as a LinuxRun lives, and optionally a run context on top of
 * it.
 */
#include "cli/linux_run.h"

#include "platform/app_dir.h"
#include "platform/app_folders.h"
#include "platform/platform.h"
#include "probe/psys_probe.h"
#include "run/run_context.h"

LinuxRun::LinuxRun(Needs needs) : platform_(makeLinuxPlatform()) {
    setPlatform(platform_.get());
    if (needs == ServicesAndRunContext) {
        // An earlier version's files move to their folders before anything reads them.
        const AppFolders folders = chooseAppFolders(executablePath());
        moveOldFiles(folders);
        startRun(folders.state, folders.config, folders.cache);
        runStarted_ = true;
    }
}

LinuxRun::~LinuxRun() {
    // The reverse of the constructor's order: the run ends while the platform is still installed,
    // and platform_ is freed last.
    if (runStarted_)
        endRun();
    setPlatform(nullptr);
}
