#pragma once
#include <QImage>
#include <QSize>
#include <QtGlobal>

// The 24-bit back buffers of the program's controls. A buffer holds the control's size in
// logical pixels times the screen's device pixel ratio, so text and pictures drawn into it stay
// sharp on a high-density screen while the layout keeps to logical pixels.
inline QImage makeBackBuffer(QSize logical, qreal dpr) {
    if (dpr <= 0)
        dpr = 1;
    QSize device(qMax(0, qRound(logical.width() * dpr)), qMax(0, qRound(logical.height() * dpr)));
    QImage img(device, QImage::Format_RGB888);
    img.setDevicePixelRatio(dpr);
    return img;
}

// Whether a buffer already has the size and pixel ratio asked for (then it is reused).
inline bool backBufferFits(const QImage& img, QSize logical, qreal dpr) {
    return !img.isNull() && img.devicePixelRatio() == dpr &&
           img.size() == QSize(qRound(logical.width() * dpr), qRound(logical.height() * dpr));
}
