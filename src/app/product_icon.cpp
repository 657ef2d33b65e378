/*
 * Draws the icon at four sizes, deriving positions and pen widths from each size to keep the
 * proportions.
 */
#include "app/product_icon.h"

#include <QPainter>
#include <QPixmap>

QIcon productIcon() {
    QIcon icon;
    for (int size : {16, 22, 32, 48}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(30, 90, 170));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
        QPen needle(QColor(255, 210, 60), size / 8.0);
        needle.setCapStyle(Qt::RoundCap);
        p.setPen(needle);
        p.drawLine(QPointF(size / 2.0, size * 0.62), QPointF(size * 0.78, size * 0.28));
        p.setPen(QPen(Qt::white, size / 12.0));
        // Qt counts arc angles in sixteenths of a degree: this one starts at 20 degrees and spans
        // 140.
        p.drawArc(QRectF(size * 0.18, size * 0.22, size * 0.64, size * 0.64), 20 * 16, 140 * 16);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}
