/*
 * Serves one bar picture at whatever size and mode an icon is asked for. The constructor prepares
 * the enlarged copies; painting and pixmap requests both end in scaledPixmap, which picks a copy
 * through bestFor and takes the final size from actualSize. A copy that fits is returned as it is,
 * and anything scaled or restyled replaces the single kept result.
 */
#include "app/tray/tray_bars_icon_engine.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {
// Multiplied in 64 bits, so two large int sides cannot overflow.
qint64 area(const QSize& s) {
    return qint64(s.width()) * s.height();
}
} // namespace

// Fast transformation repeats pixels without blending. The sizes must stay in rising order, since
// bestFor takes the first match.
TrayBarsIconEngine::TrayBarsIconEngine(const QImage& bars) {
    for (int n : {1, 2, 3, 4})
        copies_.append(
            QPixmap::fromImage(bars.scaled(16 * n, 16 * n, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

const QPixmap& TrayBarsIconEngine::bestFor(const QSize& size) const {
    // The copies grow in size: the first large enough, else the largest.
    for (const QPixmap& p : copies_)
        if (area(p.size()) >= area(size))
            return p;
    return copies_.back();
}

// Shrinks but never enlarges: asked for 20 x 20 it answers 20 x 20 from the 32 copy, asked for 100
// x 100 it answers 64 x 64.
QSize TrayBarsIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
    QSize actual = bestFor(size).size();
    if (actual.width() > size.width() || actual.height() > size.height())
        actual.scale(size, Qt::KeepAspectRatio);
    return actual;
}

QPixmap TrayBarsIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) {
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap TrayBarsIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) {
    const QPixmap& best = bestFor(size);
    const QSize actual = actualSize(size, mode, state);
    if (actual == best.size() && mode == QIcon::Normal)
        return best;
    // The state is not compared because it has no influence on the result.
    if (!kept_.isNull() && keptSize_ == actual && keptMode_ == mode)
        return kept_;
    QPixmap pm =
        best.size() == actual ? best : best.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Other modes (a disabled tray, say) look as the style makes them from the normal picture.
    if (mode != QIcon::Normal) {
        // Without a widgets application there is no style to ask, and the normal picture is used.
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption opt;
            opt.palette = QGuiApplication::palette();
            QPixmap styled = app->style()->generatedIconPixmap(mode, pm, &opt);
            if (!styled.isNull())
                pm = styled;
        }
    }
    kept_ = pm;
    keptSize_ = actual;
    keptMode_ = mode;
    return pm;
}

void TrayBarsIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
    QPaintDevice* device = painter->device();
    const qreal dpr = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
    // The request is in device pixels: a 16 x 16 rectangle at ratio 2 fetches the 32 copy, which
    // then fills the rectangle without blurring.
    painter->drawPixmap(rect, scaledPixmap(rect.size() * dpr, mode, state, dpr));
}

QList<QSize> TrayBarsIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state) {
    QList<QSize> sizes;
    if (mode == QIcon::Normal && state == QIcon::Off)
        for (const QPixmap& p : copies_)
            sizes.append(p.size());
    return sizes;
}

QString TrayBarsIconEngine::key() const {
    return QStringLiteral("TrayBarsIconEngine");
}

QIconEngine* TrayBarsIconEngine::clone() const {
    return new TrayBarsIconEngine(*this);
}

bool TrayBarsIconEngine::isNull() {
    return false;
}
