// The tray's bar icon draws exactly as an icon of its pixmaps would, and a picture that changes
// every cycle leaves nothing behind in the application's pixmap cache.
#include <QPainter>
#include <QPixmapCache>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

#include "app/tray/tray_bars.h"
#include "app/tray/tray_bars_icon_engine.h"
#include "app/tray/tray_refresh.h"

namespace {

// The icon as it was made before: Qt's own engine over the same four pixmaps.
QIcon iconOfPixmaps(const QImage& bars) {
    QIcon icon;
    for (int n : {1, 2, 3, 4})
        icon.addPixmap(
            QPixmap::fromImage(bars.scaled(16 * n, 16 * n, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    return icon;
}

QImage painted(const QIcon& icon, QSize canvas, qreal dpr, QRect rect, QIcon::Mode mode) {
    QImage img(canvas * dpr, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter p(&img);
    icon.paint(&p, rect, Qt::AlignCenter, mode);
    return img;
}

TEST(TrayBarsIcon, EverySizeAndModeLooksAsAnIconOfItsPixmaps) {
    const QImage bars = drawTrayBars(trayBarBackground(), {11, 4, 0, 7});
    const QIcon ours = trayBarsIcon(bars), before = iconOfPixmaps(bars);
    QList<QSize> sizes;
    for (int n = 0; n <= 80; ++n)
        sizes.append(QSize(n, n));
    sizes << QSize(22, 16) << QSize(16, 22) << QSize(24, 30) << QSize(100, 20) << QSize(-1, -1);
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        for (QIcon::State state : {QIcon::Off, QIcon::On}) {
            EXPECT_EQ(ours.availableSizes(mode, state), before.availableSizes(mode, state)) << mode << state;
            for (QSize s : sizes) {
                EXPECT_EQ(ours.actualSize(s, mode, state), before.actualSize(s, mode, state)) << s.width();
                // Twice: the second answer may come from what the engine kept.
                for (int again = 0; again < 2; ++again) {
                    const QPixmap a = ours.pixmap(s, mode, state), b = before.pixmap(s, mode, state);
                    ASSERT_EQ(a.size(), b.size()) << s.width() << "x" << s.height() << " mode " << mode;
                    ASSERT_EQ(a.toImage(), b.toImage()) << s.width() << "x" << s.height() << " mode " << mode;
                }
            }
        }
    // Painted as a tray host paints it, at several pixel ratios and places.
    for (qreal dpr : {1.0, 1.5, 2.0})
        for (QRect r : {QRect(0, 0, 22, 22), QRect(0, 0, 24, 24), QRect(1, 2, 20, 17), QRect(0, 0, 16, 16)})
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
                EXPECT_EQ(painted(ours, {24, 24}, dpr, r, mode), painted(before, {24, 24}, dpr, r, mode))
                    << dpr << " " << r.width() << "x" << r.height();
}

// A tray host's work on each new picture: an XEmbed host paints it at its slot's size, a
// StatusNotifierItem host takes a pixmap of each size.
void drawLikeTrayHosts(const QIcon& icon) {
    painted(icon, {22, 22}, 1, QRect(0, 0, 22, 22), QIcon::Normal);
    for (int s : {16, 22, 32, 48, 64})
        icon.pixmap(QSize(s, s));
}

TEST(TrayBarsIcon, PicturesChangingEveryCycleLeaveThePixmapCacheAlone) {
    // A small cache with one old entry in it: anything the icons put there pushes it out.
    const int limit = QPixmapCache::cacheLimit();
    QPixmapCache::clear();
    QPixmapCache::setCacheLimit(64);
    QPixmap sentinel(16, 16);
    sentinel.fill(Qt::red);
    ASSERT_TRUE(QPixmapCache::insert("tray-test-sentinel", sentinel));
    QPixmap found;

    // The icon made as before fills the cache: the check can tell.
    for (int i = 0; i < 100; ++i)
        drawLikeTrayHosts(iconOfPixmaps(drawTrayBars(trayBarBackground(), {i % 12, 3, 0, 0})));
    EXPECT_FALSE(QPixmapCache::find("tray-test-sentinel", &found))
        << "Qt's own icon engine no longer fills the cache: this check can no longer tell";

    ASSERT_TRUE(QPixmapCache::insert("tray-test-sentinel", sentinel));
    QSystemTrayIcon tray;
    TrayBarState st;
    const std::array<bool, 4> linear{false, false, false, false};
    qint64 lastKey = 0;
    for (int i = 0; i < 2000; ++i) {
        const double cpu = i % 2 ? 100 : 0, ram = (i * 7) % 100;
        applyTrayUpdate(st.refresh(true, {cpu, ram, 0, double(i % 50), 0}, linear, {}), &tray, nullptr,
                        QIcon());
        ASSERT_NE(tray.icon().cacheKey(), lastKey) << i; // a new picture every cycle
        lastKey = tray.icon().cacheKey();
        drawLikeTrayHosts(tray.icon());
    }
    EXPECT_TRUE(QPixmapCache::find("tray-test-sentinel", &found));
    QPixmapCache::clear();
    QPixmapCache::setCacheLimit(limit);
}

TEST(TrayBarsIcon, KeepsOnlyTheLastScaledCopy) {
    TrayBarsIconEngine engine(drawTrayBars(trayBarBackground(), {1, 2, 3, 4}));
    EXPECT_EQ(engine.keptCopies(), 0);
    engine.pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off); // one of its own copies: nothing kept
    EXPECT_EQ(engine.keptCopies(), 0);
    const QPixmap first = engine.pixmap(QSize(22, 22), QIcon::Normal, QIcon::Off);
    EXPECT_EQ(engine.pixmap(QSize(22, 22), QIcon::Normal, QIcon::Off).cacheKey(), first.cacheKey());
    for (int s = 17; s < 64; ++s)
        engine.pixmap(QSize(s, s), QIcon::Normal, QIcon::Off);
    EXPECT_EQ(engine.keptCopies(), 1);
    EXPECT_NE(engine.pixmap(QSize(22, 22), QIcon::Normal, QIcon::Off).cacheKey(), first.cacheKey());
}

} // namespace
