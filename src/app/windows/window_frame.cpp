// The custom window frame: painting from the frame picture, the cut-corner outline and dragging
// on the margin.
#include "app/windows/window_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QWidget>
#include <cmath>

#include "controls/img_button.h"

namespace {

// Draws the picture part src (in logical picture pixels) into the rectangle (l,t)-(r,b). A
// right edge left of the left edge mirrors the picture left to right and covers the columns
// r + 1 .. l; a bottom above the top does the same vertically. So (W-1,0)-(W-10,12) puts the
// picture's first column at W - 1.
void drawStretched(QPainter& p, const QImage& img, QRectF src, int l, int t, int r, int b) {
    if (img.isNull() || l == r || t == b)
        return;
    qreal d = img.devicePixelRatio() > 0 ? img.devicePixelRatio() : 1;
    // The picture's pixels that cover the part. At a fractional density (1.5) the part's edges
    // fall inside pixels; rounding them could reach past the picture's last row, and what is
    // copied from outside a picture is black, stretched along a whole edge.
    const int x0 = int(std::floor(src.left() * d)), y0 = int(std::floor(src.top() * d));
    const int x1 = int(std::ceil(src.right() * d)), y1 = int(std::ceil(src.bottom() * d));
    const QRect srcPx = QRect(x0, y0, x1 - x0, y1 - y0).intersected(img.rect());
    if (srcPx.isEmpty())
        return;
    QImage part = img.copy(srcPx);
    bool flipX = r < l, flipY = b < t;
    if (flipX || flipY)
        part = part.mirrored(flipX, flipY);
    QRect target(flipX ? r + 1 : l, flipY ? b + 1 : t, std::abs(r - l), std::abs(b - t));
    p.drawImage(target, part, QRectF(0, 0, part.width(), part.height()));
}

} // namespace

QImage defaultBorderImage(qreal dpr) {
    if (dpr <= 0)
        dpr = 1;
    const QColor Outer(64, 124, 196), Inner(121, 164, 211);
    QImage img(int(std::lround(9 * dpr)), int(std::lround(12 * dpr)), QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::white);
    // Drawn in logical pixels, like the outline: on a dense screen the corner's steps and the
    // picture's stay together.
    QPainter p(&img);
    auto dot = [&](int x, int y, const QColor& c) { p.fillRect(QRect(x, y, 1, 1), c); };
    // The outer line: the top row, the left column, and the cut corner's steps from (4,0) down to
    // (0,4), which are the first pixels the outline leaves visible in rows 0 to 4. Pixels left of
    // the steps are cut away by the outline; they keep the line's colour.
    for (int x = 0; x < 9; ++x)
        dot(x, 0, Outer);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x <= 4 - y && x < 9; ++x)
            dot(x, y, Outer);
    for (int y = 4; y < 12; ++y)
        dot(0, y, Outer);
    // The inner line, one pixel inside.
    for (int x = 4; x < 9; ++x)
        dot(x, 1, Inner);
    dot(3, 2, Inner);
    dot(2, 3, Inner);
    for (int y = 4; y < 12; ++y)
        dot(1, y, Inner);
    return img;
}

TWindowFrame::TWindowFrame(QWidget* window, const QImage& borderImage)
    : QObject(window), window_(window),
      border_(borderImage.isNull() ? defaultBorderImage(window->devicePixelRatioF()) : borderImage),
      shapedByPixels_(QGuiApplication::platformName() == QLatin1String("wayland")) {
    window_->setWindowFlag(Qt::FramelessWindowHint, true);
    // A Wayland compositor takes a window's shape from its pixels only: the corners are cut by
    // making them transparent, which needs a window with an alpha channel.
    if (shapedByPixels_)
        window_->setAttribute(Qt::WA_TranslucentBackground);
    window_->installEventFilter(this);
}

TWindowFrame::~TWindowFrame() = default;

void TWindowFrame::setBorderImage(const QImage& img) {
    border_ = img;
    window_->update();
}

QPolygon TWindowFrame::outline(int W, int H) {
    return QPolygon({{5, 0}, {W - 5, 0}, {W, 4}, {W, H - 4}, {W - 5, H}, {4, H}, {0, H - 4}, {0, 4}, {4, 0}});
}

QRegion TWindowFrame::outlineRegion(int W, int H) {
    return QRegion(outline(W, H), Qt::WindingFill);
}

bool TWindowFrame::onMargin(int W, int H, QPoint p) {
    return p.x() <= 8 || p.x() > W - 9 || p.y() <= 11 || p.y() > H - 12;
}

void TWindowFrame::paintFrame(QPainter& p, const QImage& border, int W, int H) {
    // Edges: a 1 x 12 strip at x 8 along the top and, mirrored, the bottom; a 9 x 1 strip at y 11
    // along the left and, mirrored, the right.
    drawStretched(p, border, QRectF(8, 0, 1, 12), 0, 0, W - 1, 12);
    drawStretched(p, border, QRectF(8, 0, 1, 12), 0, H - 1, W - 1, H - 13);
    drawStretched(p, border, QRectF(0, 11, 9, 1), 0, 0, 9, H - 1);
    drawStretched(p, border, QRectF(0, 11, 9, 1), W - 1, 0, W - 10, H - 1);
    // Corners: the whole picture, mirrored into the other three.
    QRectF all(0, 0, 9, 12);
    drawStretched(p, border, all, 0, 0, 9, 12);
    drawStretched(p, border, all, W - 1, 0, W - 10, 12);
    drawStretched(p, border, all, 0, H - 1, 9, H - 13);
    drawStretched(p, border, all, W - 1, H - 1, W - 10, H - 13);
}

void TWindowFrame::clearOutside(QPainter& p, int W, int H) {
    p.save();
    p.setClipRegion(QRegion(0, 0, W, H) - outlineRegion(W, H));
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(QRect(0, 0, W, H), Qt::transparent);
    p.restore();
}

void TWindowFrame::applyOutline() {
    window_->setMask(outlineRegion(window_->width(), window_->height()));
}

bool TWindowFrame::eventFilter(QObject* watched, QEvent* e) {
    if (watched != window_)
        return false;
    switch (e->type()) {
    case QEvent::Paint: {
        // The window paints itself first; the frame goes on top of it, under the children. A
        // window with an alpha channel gets no background of its own: it is filled here.
        if (shapedByPixels_) {
            QPainter bg(window_);
            bg.fillRect(window_->rect(), window_->palette().window());
        }
        static_cast<QObject*>(window_)->event(e);
        QPainter p(window_);
        paintFrame(p, border_, window_->width(), window_->height());
        if (shapedByPixels_)
            clearOutside(p, window_->width(), window_->height());
        return true;
    }
    case QEvent::Show:
        applyOutline();
        break;
    case QEvent::Resize:
        // A window whose size changes while shown keeps an outline of its own size.
        if (window_->isVisible())
            applyOutline();
        break;
    case QEvent::Hide:
        dragging_ = false;
        break;
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        QPoint pt(int(std::floor(m->position().x())), int(std::floor(m->position().y())));
        if (m->button() == Qt::LeftButton && onMargin(window_->width(), window_->height(), pt)) {
            dragging_ = true;
            dragOrigin_ = pt;
        }
        break;
    }
    case QEvent::MouseMove:
        if (dragging_) {
            auto* m = static_cast<QMouseEvent*>(e);
            QPoint g(int(std::floor(m->globalPosition().x())), int(std::floor(m->globalPosition().y())));
            window_->move(g - dragOrigin_);
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            dragging_ = false;
        break;
    default:
        break;
    }
    return false;
}

TWindowFrame* installWindowFrame(QWidget* window, const QImage& borderImage) {
    return new TWindowFrame(window, borderImage);
}

void pressOnEscape(QWidget* window, TImgButton* button) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    QPointer<TImgButton> target(button);
    QObject::connect(escape, &QShortcut::activated, window, [target] {
        if (target && target->isVisible() && target->isEnabled())
            target->click();
    });
}
