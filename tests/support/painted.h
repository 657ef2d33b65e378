#pragma once
#include <QColor>
#include <QImage>
#include <QPainter>

// What a control that draws onto its parent puts on a ground of one colour, at a pixel ratio.
template <class Control> QImage paintedOn(const Control& c, const QColor& ground, qreal dpr = 1) {
    QImage img(qRound(c.width() * dpr), qRound(c.height() * dpr), QImage::Format_RGB888);
    img.setDevicePixelRatio(dpr);
    img.fill(ground);
    QPainter p(&img);
    c.PaintOn(p);
    return img;
}
