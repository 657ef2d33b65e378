#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>
#include <cstdlib>

#include "app/product_icon.h"

namespace {

// The launcher's icon (the SVG installed with the package) and the icon the program draws for its
// windows and tray are one design: at 48 pixels, where the program draws it at full detail, they
// match pixel for pixel up to anti-aliasing.
TEST(ProductIcon, TheInstalledSvgShowsTheSameFigureAsTheProgramsIcon) {
    const int size = 48;
    QImage drawn = productIcon().pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(drawn.size(), QSize(size, size));

    QSvgRenderer svg(QString(VT_DATA_DIR "/velocitrone.svg"));
    ASSERT_TRUE(svg.isValid());
    QImage rendered(size, size, QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    QPainter p(&rendered);
    p.setRenderHint(QPainter::Antialiasing);
    svg.render(&p, QRectF(0, 0, size, size));
    p.end();
    rendered = rendered.convertToFormat(QImage::Format_ARGB32);

    double total = 0;
    int worst = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            QRgb a = drawn.pixel(x, y), b = rendered.pixel(x, y);
            int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            total += d;
            worst = std::max(worst, d);
        }
    EXPECT_LT(total / (size * size), 1.0);
    EXPECT_LE(worst, 24);
    // The figure itself: blue disc, yellow needle tip, white arc top, clear corners.
    EXPECT_EQ(qAlpha(rendered.pixel(0, 0)), 0);
    EXPECT_EQ(rendered.pixel(24, 42), qRgb(30, 90, 170));
    EXPECT_EQ(rendered.pixel(31, 22), qRgb(255, 210, 60));
    EXPECT_EQ(rendered.pixel(24, 10), qRgb(255, 255, 255));
}

} // namespace
