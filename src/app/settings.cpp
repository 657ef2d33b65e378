#include "app/settings.h"

#include <exception>

#include "app/main_form.h"
#include "app/ui_support.h"
#include "platform/files.h"
#include "run/run_context.h"
#include "text/tokens.h"

void LoadSettingsFile(TMainForm& form) {
    // A file that cannot be read or parsed is reported and kept aside as settings.dat.bad: the
    // program then starts with the design values and a later save cannot overwrite the user's
    // file with them.
    std::string text;
    try {
        const std::string content = readWholeFile(run().SettingsPath);
        text = content.substr(0, content.find('\0'));
        Tokens check(text);
    } catch (const std::exception& e) {
        renameFile(run().SettingsPath, run().SettingsPath + ".bad");
        showErrorMessage(e.what());
        return;
    }
    // The file is sound: a control's handler that fails while its value is shown is reported,
    // and the file stays where it is.
    try {
        form.settings().read(text);
    } catch (const std::exception& e) {
        showErrorMessage(e.what());
    }
}
