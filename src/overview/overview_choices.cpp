#include "overview/overview_choices.h"

#include "optimizers/optimizer.h"
#include "platform/files.h"
#include "settings/settings.h"

OverviewChoices overviewChoices(const Settings& s, const std::string& appDir) {
    OverviewChoices c;
    c.connectionType = s.listIndex("con_type");
    c.connectionTypeText = s.listText("con_type");
    c.connectionSpeed = s.text("con_speed");
    c.connectionUnit = s.listText("con_speed_unit");
    c.internetOptimized = optimizerIsOptimized(InternetOptimizer, appDir);
    c.browserOptimized = optimizerIsOptimized(BrowserOptimizer, appDir);
    c.alertPage = s.flag("alert_page");
    c.freeRamAuto = s.flag("free_ram_auto");
    c.quickKeys = s.flag("quick_keys");
    c.detSec = s.flag("det_sec");
    c.startupLogExists = fileExists(appDir + "startup_log.txt");
    return c;
}
