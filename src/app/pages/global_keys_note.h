#pragma once
class QLabel;
class QWidget;

// A line for the pages that set quick keys, made only where this desktop lets no program read
// keys pressed in other programs' windows (no X display, no portal with global shortcuts);
// null elsewhere.
QLabel* globalKeysNote(QWidget* page);
