#include "protection/guard.h"

#include "probe/psys_probe.h"
#include "run/run_context.h"
#include "text/text_values.h"

bool leftAloneByProtection(const PSysProbe& probe, int32_t id, const std::string& path) {
    if (id <= 0)
        return true;
    if (run().SystemTasks.find("," + lowerCase(getfile(path)) + ",") != std::string::npos)
        return true;
    return probe.isSessionProtected(id);
}
