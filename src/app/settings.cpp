#include "app/settings.h"

#include "app/globals.h"
#include "app/main_form.h"

// The settings text is built and read by the token-based store; until it lands, nothing is
// collected or written.
void CollectSettings(TMainForm&) {}
void ApplySettings(TMainForm&) {}
void SaveSettings(TMainForm&) {}
void LoadSettingsFile(TMainForm&) {}
