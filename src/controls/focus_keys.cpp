/*
 * Decides which key events press a focused control and paints the dotted frame that marks it.
 */
#include "controls/focus_keys.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPen>

bool isPressKey(const QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

void drawFocusFrame(QPainter& p, const QRect& rect, const QColor& color) {
    if (rect.width() < 3 || rect.height() < 3)
        return;
    p.save();
    QPen pen(color, 1, Qt::DotLine);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // An outline drawn with a one-pixel pen covers one pixel more each way, so 9 by 9 fills pixels
    // 0 to 9.
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    p.restore();
}
