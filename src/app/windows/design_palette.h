#pragma once

class QApplication;
class QPalette;

// The design's light palette, every colour set.
QPalette designPalette();

// The program's windows keep their designed light look under any desktop theme: a dark theme's
// palette would turn the text boxes dark behind the design's dark text and blue links. The
// whole application takes one light palette, with disabled text still dark enough to read.
void applyDesignPalette(QApplication& app);
