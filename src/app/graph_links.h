#pragma once
#include <QColor>
#include <initializer_list>

#include "controls/lgraph.h"

class QCheckBox;
class QLineEdit;

// A resource graph of the main window, 457 pixels wide, in the window's shared colours and label
// font (Arial at 11 pixels; Liberation Sans has its metrics).
TLGraph* newMainGraph(const char* name, int height, QColor graphColor, TScale scale, int duration,
                      bool showLimit, int limit);

// The graphs and the boxes that follow them: the limit boxes of the automatic rules and the
// "Logarithmic Scale" boxes. The box signals fire on programmatic changes too, so settings
// applied to the boxes reach the graphs.
// A dragged limit, as decimal text in its box.
void writeLimit(QLineEdit* box, const TLGraph* graph);
// A typed limit that reads as a whole number of at least 0 moves the graph's limit line.
void readLimit(const QLineEdit* box, TLGraph* graph);
// Square scale while the box is checked, linear otherwise.
void applyScale(const QCheckBox* box, std::initializer_list<TLGraph*> graphs);
