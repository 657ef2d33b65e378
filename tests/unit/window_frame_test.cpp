// The window frame on a plain window: the cut-corner outline, the painted edges and corners, and
// dragging on the margin.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "app/windows/window_frame.h"

namespace {

const QColor Client(255, 255, 255);

// A frame picture whose every pixel tells where it came from.
QColor pic(int x, int y) {
    return QColor(x * 20 + 10, y * 20 + 10, 77);
}
QImage codedPicture() {
    QImage img(9, 12, QImage::Format_RGB32);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 9; ++x)
            img.setPixelColor(x, y, pic(x, y));
    return img;
}

// The offscreen platform keeps a widget's mask but warns that it cannot show it; that warning
// says nothing here and is left out of the test output.
class QuietMasks {
public:
    QuietMasks() {
        if (users++ == 0)
            previous = qInstallMessageHandler(filter);
    }
    ~QuietMasks() {
        if (--users == 0)
            qInstallMessageHandler(previous);
    }

private:
    static inline int users = 0;
    static inline QtMessageHandler previous = nullptr;
    static void filter(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
        if (msg.contains("does not support setting window masks"))
            return;
        if (previous)
            previous(type, ctx, msg);
    }
};

struct FramedWindow {
    QuietMasks quiet;
    std::unique_ptr<QWidget> w = std::make_unique<QWidget>();
    TWindowFrame* frame;
    explicit FramedWindow(int W = 200, int H = 150) {
        w->setAutoFillBackground(true);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, Client);
        w->setPalette(pal);
        w->resize(W, H);
        frame = installWindowFrame(w.get(), codedPicture());
    }
};

void mouse(QWidget& w, QEvent::Type type, QPoint at, QPoint global, Qt::MouseButton button = Qt::LeftButton) {
    Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), QPointF(global), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

TEST(WindowFrame, OutlineCutsTheFourCornersAndIsSetOnEveryShow) {
    FramedWindow f;
    EXPECT_TRUE(f.w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(f.w->mask().isEmpty());
    f.w->show();
    const int W = 200, H = 150;
    QRegion mask = f.w->mask();
    EXPECT_EQ(mask, TWindowFrame::outlineRegion(W, H));
    EXPECT_EQ(
        TWindowFrame::outline(W, H),
        QPolygon({{5, 0}, {W - 5, 0}, {W, 4}, {W, H - 4}, {W - 5, H}, {4, H}, {0, H - 4}, {0, 4}, {4, 0}}));
    // How many pixels each corner row loses at its left and right end; the rows between keep all.
    struct Row {
        int y, leftCut, rightCut;
    } rows[] = {
        {0, 4, 5},  {1, 3, 3},     {2, 2, 2},     {3, 1, 1},     {4, 0, 0},
        {75, 0, 0}, {H - 4, 0, 0}, {H - 3, 1, 1}, {H - 2, 2, 2}, {H - 1, 3, 3},
    };
    for (const Row& r : rows) {
        for (int x = 0; x < W; ++x) {
            bool cut = x < r.leftCut || x >= W - r.rightCut;
            ASSERT_EQ(mask.contains(QPoint(x, r.y)), !cut) << x << "," << r.y;
        }
    }
    EXPECT_FALSE(mask.contains(QPoint(W, 75)));
    EXPECT_FALSE(mask.contains(QPoint(100, H)));

    // Shown again after something cleared it, and kept to the size after a resize.
    f.w->hide();
    f.w->clearMask();
    f.w->show();
    EXPECT_EQ(f.w->mask(), TWindowFrame::outlineRegion(W, H));
    f.w->resize(300, 120);
    EXPECT_EQ(f.w->mask(), TWindowFrame::outlineRegion(300, 120));
}

TEST(WindowFrame, EdgesAreStretchedStripsAndCornersMirroredPictures) {
    const int W = 200, H = 150;
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Client);
    {
        QPainter p(&img);
        TWindowFrame::paintFrame(p, codedPicture(), W, H);
    }
    struct Case {
        int x, y;
        QColor c;
    } cases[] = {
        // Edges: the strip at x 8 along top and bottom (mirrored: its row 0 on the last row);
        // the strip at y 11 along left and right (mirrored: its column 0 on the last column).
        {100, 0, pic(8, 0)},
        {100, 11, pic(8, 11)},
        {100, 12, Client},
        {100, H - 1, pic(8, 0)},
        {100, H - 12, pic(8, 11)},
        {100, H - 13, Client},
        {0, 75, pic(0, 11)},
        {8, 75, pic(8, 11)},
        {9, 75, Client},
        {W - 1, 75, pic(0, 11)},
        {W - 9, 75, pic(8, 11)},
        {W - 10, 75, Client},
        // Corners: the picture and its mirror images.
        {0, 0, pic(0, 0)},
        {5, 1, pic(5, 1)},
        {8, 11, pic(8, 11)},
        {W - 1, 0, pic(0, 0)},
        {W - 6, 1, pic(5, 1)},
        {W - 9, 11, pic(8, 11)},
        {0, H - 1, pic(0, 0)},
        {5, H - 2, pic(5, 1)},
        {8, H - 12, pic(8, 11)},
        {W - 1, H - 1, pic(0, 0)},
        {W - 6, H - 2, pic(5, 1)},
        {W - 9, H - 12, pic(8, 11)},
        {100, 75, Client},
    };
    for (const Case& c : cases)
        EXPECT_EQ(img.pixelColor(c.x, c.y), c.c) << c.x << "," << c.y;
}

TEST(WindowFrame, FrameAtFractionalDensityHasNoGapsOrBlackEdges) {
    // At 150 % every edge still shows the built-in picture's lines, and nothing from outside it.
    // The sizes are whole device pixels at each density, so the last row is the last line's own.
    const int W = 200, H = 160;
    for (qreal dpr : {1.25, 1.5, 1.75}) {
        QImage img(int(W * dpr), int(H * dpr), QImage::Format_RGB32);
        img.setDevicePixelRatio(dpr);
        img.fill(Client);
        {
            QPainter p(&img);
            TWindowFrame::paintFrame(p, defaultBorderImage(dpr), W, H);
        }
        const QColor Outer(64, 124, 196);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ASSERT_NE(img.pixelColor(x, y), QColor(Qt::black)) << x << "," << y << " at " << dpr;
        // The outer line along the middle of each edge.
        const int midX = img.width() / 2, midY = img.height() / 2;
        EXPECT_EQ(img.pixelColor(midX, 0), Outer) << dpr;
        EXPECT_EQ(img.pixelColor(midX, img.height() - 1), Outer) << dpr;
        EXPECT_EQ(img.pixelColor(0, midY), Outer) << dpr;
        EXPECT_EQ(img.pixelColor(img.width() - 1, midY), Outer) << dpr;
    }
}

TEST(WindowFrame, WindowPaintsItsFrameOverItsOwnBackground) {
    FramedWindow f;
    f.w->show();
    QImage img = f.w->grab().toImage();
    EXPECT_EQ(img.pixelColor(100, 0), pic(8, 0));
    EXPECT_EQ(img.pixelColor(0, 75), pic(0, 11));
    EXPECT_EQ(img.pixelColor(199 - 5, 148), pic(5, 1));
    EXPECT_EQ(img.pixelColor(100, 75), Client);
}

TEST(WindowFrame, LeftPressOnTheMarginDragsTheWindow) {
    const int W = 200, H = 150;
    struct Case {
        QPoint at;
        Qt::MouseButton button;
        bool drags;
    } cases[] = {
        {{8, 75}, Qt::LeftButton, true},        {{9, 75}, Qt::LeftButton, false},
        {{W - 9, 75}, Qt::LeftButton, false},   {{W - 8, 75}, Qt::LeftButton, true},
        {{100, 11}, Qt::LeftButton, true},      {{100, 12}, Qt::LeftButton, false},
        {{100, H - 12}, Qt::LeftButton, false}, {{100, H - 11}, Qt::LeftButton, true},
        {{0, 0}, Qt::LeftButton, true},         {{100, 75}, Qt::LeftButton, false},
        {{3, 75}, Qt::RightButton, false},      {{100, 3}, Qt::MiddleButton, false},
    };
    for (const Case& c : cases) {
        FramedWindow f(W, H);
        f.w->move(300, 200);
        f.w->show();
        QPoint start = f.w->pos();
        mouse(*f.w, QEvent::MouseButtonPress, c.at, start + c.at, c.button);
        EXPECT_EQ(f.frame->dragging(), c.drags) << c.at.x() << "," << c.at.y();
        mouse(*f.w, QEvent::MouseMove, c.at + QPoint(40, 25), QPoint(700, 500), c.button);
        QPoint expected = c.drags ? QPoint(700, 500) - c.at : start;
        EXPECT_EQ(f.w->pos(), expected) << c.at.x() << "," << c.at.y();
        mouse(*f.w, QEvent::MouseButtonRelease, c.at, QPoint(700, 500), c.button);
        EXPECT_FALSE(f.frame->dragging());
        // After the release, moves no longer move the window.
        QPoint before = f.w->pos();
        mouse(*f.w, QEvent::MouseMove, c.at, QPoint(10, 10));
        EXPECT_EQ(f.w->pos(), before);
    }
}

TEST(WindowFrame, EachWindowKeepsItsOwnDragAndHidingEndsIt) {
    FramedWindow a, b;
    a.w->show();
    b.w->show();
    mouse(*a.w, QEvent::MouseButtonPress, {3, 50}, a.w->pos() + QPoint(3, 50));
    EXPECT_TRUE(a.frame->dragging());
    EXPECT_FALSE(b.frame->dragging());
    QPoint bPos = b.w->pos();
    mouse(*b.w, QEvent::MouseMove, {50, 50}, {600, 600});
    EXPECT_EQ(b.w->pos(), bPos);
    a.w->hide();
    EXPECT_FALSE(a.frame->dragging());
}

TEST(WindowFrame, BuiltInPictureLinesTheOutlineAtAnyDensity) {
    const QColor Outer(64, 124, 196), Inner(121, 164, 211), White(255, 255, 255);
    QRegion mask = TWindowFrame::outlineRegion(200, 150);
    for (qreal dpr : {1.0, 2.0}) {
        QImage img = defaultBorderImage(dpr);
        EXPECT_EQ(img.deviceIndependentSize(), QSizeF(9, 12));
        auto at = [&](int x, int y) { return img.pixelColor(int(x * dpr), int(y * dpr)); };
        // The first pixel the outline leaves visible in each row is the outer line's.
        for (int y = 0; y < 12; ++y) {
            int x = 0;
            while (!mask.contains(QPoint(x, y)))
                ++x;
            EXPECT_EQ(at(x, y), Outer) << x << "," << y << " at " << dpr;
            EXPECT_EQ(at(x + 1, y), y == 0 ? Outer : Inner) << x << "," << y << " at " << dpr;
        }
        for (int x = 4; x < 9; ++x) {
            EXPECT_EQ(at(x, 0), Outer);
            EXPECT_EQ(at(x, 1), Inner);
        }
        EXPECT_EQ(at(8, 11), White);
        EXPECT_EQ(at(2, 4), White);
        // A logical pixel is a whole block of device pixels.
        EXPECT_EQ(img.pixelColor(img.width() - 1, int(dpr)), Inner);
    }
}

// Where the desktop shapes a window by its pixels (Wayland), those outside the outline are made
// transparent, and only those: the frame's own line stays.
TEST(WindowFrame, ClearingOutsideTheOutlineCutsTheCornersInThePixels) {
    const int W = 40, H = 30;
    QImage img(W, H, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::red);
    {
        QPainter p(&img);
        TWindowFrame::clearOutside(p, W, H);
    }
    const QRegion inside = TWindowFrame::outlineRegion(W, H);
    int cleared = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool in = inside.contains(QPoint(x, y));
            EXPECT_EQ(qAlpha(img.pixel(x, y)), in ? 255 : 0) << x << "," << y;
            cleared += !in;
        }
    // Each corner loses its steps, nothing more.
    EXPECT_GT(cleared, 4 * 4);
    EXPECT_LT(cleared, 4 * 16);
    for (QPoint corner : {QPoint(0, 0), QPoint(W - 1, 0), QPoint(0, H - 1), QPoint(W - 1, H - 1)})
        EXPECT_EQ(qAlpha(img.pixel(corner)), 0) << corner.x() << "," << corner.y();
    EXPECT_EQ(qAlpha(img.pixel(8, 0)), 255);
}

} // namespace
