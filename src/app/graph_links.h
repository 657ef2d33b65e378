#pragma once
#include <QColor>

#include "controls/lgraph.h"

// A resource graph of the main window, 457 pixels wide, in the window's shared colours and label
// font (Arial at 11 pixels; Liberation Sans has its metrics).
TLGraph* newMainGraph(const char* name, int height, QColor graphColor, TScale scale, int duration,
                      bool showLimit, int limit);
