#pragma once

class QWidget;

// Gives every control of a window below root its name for screen readers: the lists by what they
// hold, the introduction boxes by their page, and every other field after the caption before it.
void nameWindowControls(QWidget* root);

// The program's windows as a screen reader lists them: the main window a frame, the options,
// about, progress and tray details windows dialogs (a plain widget would be a "filler").
void installWindowRoles();
