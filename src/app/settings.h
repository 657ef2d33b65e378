#pragma once
#include <string>

class TMainForm;

// User choices are the states of the named controls; settings.dat holds them as text.
void CollectSettings(TMainForm& form);
void ApplySettings(TMainForm& form);
void SaveSettings(TMainForm& form);
// Reads settings.dat into the form's SettingsText and applies it.
void LoadSettingsFile(TMainForm& form);
