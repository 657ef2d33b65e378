#pragma once

class TMainForm;

// Reads settings.dat into the window's settings, which its bound controls then show. A file
// that cannot be read or parsed is reported and kept aside as settings.dat.bad.
void LoadSettingsFile(TMainForm& form);
