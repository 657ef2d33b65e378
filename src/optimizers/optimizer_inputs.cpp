#include "optimizers/optimizer_inputs.h"

#include "settings/settings.h"
#include "text/translated_text.h"

OptimizerInputs optimizerInputs(const Settings& s, const std::string& appDir, const std::string& osName) {
    OptimizerInputs in;
    in.appDir = appDir;
    in.osName = osName;
    in.connectionType = s.listIndex(setting::con_type);
    // Shown in the result line only, as the Internet page shows the lists' items: in the user's
    // language. The settings keep the English items.
    in.connectionText = translatedText("Lists", s.listText(setting::con_type).c_str()) + " " +
                        s.text(setting::con_speed) + " " +
                        translatedText("Lists", s.listText(setting::con_speed_unit).c_str());
    return in;
}
