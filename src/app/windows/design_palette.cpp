#include "app/windows/design_palette.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

void applyDesignPalette(QApplication& app) {
    // Fusion draws every standard control from the palette alone, so no theme's own colours
    // leak into a window (a platform theme may bring a style of its own).
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    // Fusion's own palette is a fixed light one, whatever the desktop theme says.
    QPalette p = app.style()->standardPalette();
    p.setColor(QPalette::Link, QColor(0, 0, 255));
    // Introductions are shown in disabled boxes: their text keeps a readable grey (5.7:1 on white).
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(100, 100, 100));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(100, 100, 100));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(100, 100, 100));
    QApplication::setPalette(p);
}
