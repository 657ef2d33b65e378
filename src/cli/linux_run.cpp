#include "cli/linux_run.h"

#include "platform/app_dir.h"
#include "platform/app_folders.h"
#include "platform/linux/file_version_info.h"
#include "platform/platform.h"
#include "probe/psys_probe.h"
#include "run/run_context.h"

LinuxRun::LinuxRun(Needs needs) : platform_(makeLinuxPlatform()) {
    setPlatform(platform_.get());
    versionInfo_ = makeLinuxFileVersionInfo();
    setFileVersionInfo(versionInfo_.get());
    if (needs == ServicesAndRunContext) {
        // An earlier version's files move to their folders before anything reads them.
        const AppFolders folders = chooseAppFolders(executablePath());
        moveOldFiles(folders);
        startRun(folders.state, folders.config, folders.cache);
        runStarted_ = true;
    }
}

LinuxRun::~LinuxRun() {
    if (runStarted_)
        endRun();
    else
        P_SYS_ROOT = nullptr; // a probe of the mode's own is gone with it
    setFileVersionInfo(nullptr);
    setPlatform(nullptr);
}
