#include "overview/overview_choices.h"

#include "optimizers/optimizer.h"
#include "platform/files.h"
#include "settings/settings.h"

OverviewChoices overviewChoices(const Settings& s, const std::string& appDir) {
    OverviewChoices c;
    c.connectionType = s.listIndex(setting::con_type);
    c.connectionTypeText = s.listText(setting::con_type);
    c.connectionSpeed = s.text(setting::con_speed);
    c.connectionUnit = s.listText(setting::con_speed_unit);
    c.internetOptimized = optimizerIsOptimized(InternetOptimizer, appDir);
    c.browserOptimized = optimizerIsOptimized(BrowserOptimizer, appDir);
    c.alertPage = s.flag(setting::alert_page);
    c.freeRamAuto = s.flag(setting::free_ram_auto);
    c.quickKeys = s.flag(setting::quick_keys);
    c.detSec = s.flag(setting::det_sec);
    c.startupLogExists = fileExists(appDir + "startup_log.txt");
    return c;
}
