#include "optimizers/optimizer_inputs.h"

#include "settings/settings.h"

OptimizerInputs optimizerInputs(const Settings& s, const std::string& appDir, const std::string& osName) {
    OptimizerInputs in;
    in.appDir = appDir;
    in.osName = osName;
    in.connectionType = s.listIndex(setting::con_type);
    in.connectionText = s.listText(setting::con_type) + " " + s.text(setting::con_speed) + " " +
                        s.listText(setting::con_speed_unit);
    return in;
}
