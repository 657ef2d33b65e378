#pragma once
#include <QColor>
#include <QFont>

// The fonts the program's windows were drawn with, found on this machine. The windows name
// Windows fonts: "Arial" becomes Liberation Sans (same metrics, so text widths and positions
// hold), "MS Sans Serif" becomes a plain sans font (Liberation Sans as well); "Times New Roman",
// "Courier New" and a few others map to their Liberation or DejaVu counterparts, and any other
// name is kept as it is. The families are set explicitly, so the desktop's default font never
// decides the layout.
//
// The height is given as the windows give it: a negative height is the character height in pixels (the
// font's em size), a positive one the height of a whole text line (ascent plus descent), 0 the
// default of 11 pixels. Sizes are in logical pixels, so they stay the same at any screen scale.
QFont designFont(const char* family, int height, bool bold = false, bool italic = false,
                 bool underline = false);

// The family list a Windows font name maps to, first choice first.
QStringList designFontFamilies(const char* family);

// The height value the controls' layout formulas use: minus the font's pixel size (-11 for a
// font made with height -11).
int designFontHeight(const QFont& font);

// A font together with its colour: the program's controls keep the two as one value, so copying
// a font (for example into the font used under the pointer) copies its colour too.
struct ColoredFont {
    QFont font;
    QColor color{Qt::black};
    bool operator==(const ColoredFont&) const = default;
};
