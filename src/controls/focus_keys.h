#pragma once
#include <QColor>
#include <QRect>

class QKeyEvent;
class QPainter;

// The keys that press a focused button or link: Space, Return and the keypad's Enter, without
// Ctrl or Alt (those belong to the window's shortcuts).
bool isPressKey(const QKeyEvent* e);

// A dotted one-pixel frame just inside rect: the keyboard focus of the program's own controls,
// drawn in the colour of their text so it is seen wherever their text is.
void drawFocusFrame(QPainter& p, const QRect& rect, const QColor& color);
