// The line graph, checked on the pixels of its back buffer.
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>
#include <set>

#include "controls/lgraph.h"

namespace {

const QColor Border(164, 164, 164), Background(240, 240, 240), Fill(248, 248, 248), Grid(210, 210, 210),
    LimitCol(200, 180, 100), Curve(192, 80, 0);

// The graph's layout, worked out the way the graph does it.
struct Layout {
    int W, H, lw, pl, pt, pr, pb, PW, PH;
    int bl, bt, br, bb; // level bar
    explicit Layout(const TLGraph& g) {
        W = g.width(), H = g.height();
        lw = QFontMetrics(g.font()).horizontalAdvance("100%") + 2;
        pl = lw + 14, pt = 4, pr = W - 4, pb = H - 4, PW = pr - pl, PH = pb - pt;
        bl = lw + 2, bt = 4, br = lw + 12, bb = H - 4;
    }
    // Where a display value is drawn: the row of the curve and of the limit line.
    int rowOf(int d) const { return pb - 2 - (PH - 3) * d / 100; }
    int columnOf(int j, int duration) const { return pl + 1 + (PW - 2) * j / (duration - 1); }
};

std::unique_ptr<TLGraph> makeGraph(int w = 457, int h = 137) {
    auto g = std::make_unique<TLGraph>();
    g->resize(w, h);
    QFont f("Liberation Sans");
    f.setPixelSize(11);
    g->setFont(f);
    g->setBorderColor(Border);
    g->setBackgroundColor(Background);
    g->setFillColor(Fill);
    g->setGridColor(Grid);
    g->setLimitColor(LimitCol);
    g->setGraphColor(Curve);
    g->setDuration(60);
    return g;
}

QColor px(const TLGraph& g, int x, int y) {
    return g.backBuffer().pixelColor(x, y);
}

// A colour under the area tint of the curve colour.
QColor tinted(const QColor& old) {
    auto ch = [](int o, int g) { return std::min(255, o / 3 + g / 3 + 85); };
    return QColor(ch(old.red(), Curve.red()), ch(old.green(), Curve.green()), ch(old.blue(), Curve.blue()));
}
bool isTinted(const QColor& c) {
    return c == tinted(Fill) || c == tinted(Grid);
}
bool isPlain(const QColor& c) {
    return c == Fill || c == Grid;
}

bool anyPixel(const TLGraph& g, const QColor& c) {
    const QImage& img = g.backBuffer();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c)
                return true;
    return false;
}

// The pixels of a label drawn by itself at the given top-left corner, in the graph's font.
QImage labelAlone(const TLGraph& g, const QString& text, int x, int top) {
    QImage img(g.width(), g.height(), QImage::Format_RGB888);
    img.fill(Background);
    QPainter p(&img);
    p.setFont(g.font());
    p.setPen(Qt::black);
    p.drawText(x, top + QFontMetrics(g.font()).ascent(), text);
    return img;
}

bool sameRegion(const QImage& a, const QImage& b, QRect r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (a.pixelColor(x, y) != b.pixelColor(x, y))
                return false;
    return true;
}

void mouse(TLGraph& g, QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    if (type == QEvent::MouseMove)
        button = Qt::NoButton;
    QMouseEvent e(type, QPointF(x, y), g.mapToGlobal(QPointF(x, y)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&g, &e);
}

TEST(LineGraph, EmptyGraphDrawsFrameLabelsGridAndBaseLine) {
    auto g = makeGraph();
    g->setShowLimit(false);
    g->Paint();
    Layout L(*g);
    const QImage& img = g->backBuffer();
    EXPECT_EQ(img.format(), QImage::Format_RGB888);
    EXPECT_EQ(img.size(), QSize(457, 137));
    EXPECT_EQ(px(*g, 0, L.H - 1), Background);
    EXPECT_EQ(px(*g, L.W - 1, 0), Background);
    // Level bar: outline and an empty inside.
    EXPECT_EQ(px(*g, L.bl, L.bt), Border);
    EXPECT_EQ(px(*g, L.br - 1, L.bb - 1), Border);
    for (int y = L.bt + 1; y < L.bb - 1; ++y)
        ASSERT_EQ(px(*g, L.bl + 4, y), Fill) << y;
    // Plot outline, fill and the grid every 8 pixels from the first inner row and column.
    EXPECT_EQ(px(*g, L.pl, L.pt), Border);
    EXPECT_EQ(px(*g, L.pr - 1, L.pb - 1), Border);
    EXPECT_EQ(px(*g, L.pl + 3, L.pt + 3), Fill);
    EXPECT_EQ(px(*g, L.pl + 3, L.pt + 1), Grid);
    EXPECT_EQ(px(*g, L.pl + 3, L.pt + 9), Grid);
    EXPECT_EQ(px(*g, L.pl + 9, L.pt + 3), Grid);
    EXPECT_EQ(px(*g, L.pl + 17, L.pt + 20), Grid);
    // The curve lies on the base line and nothing is tinted.
    for (int x = L.pl + 1; x < L.pr - 2; ++x) {
        ASSERT_EQ(px(*g, x, L.pb - 2), Curve) << x;
        ASSERT_TRUE(isPlain(px(*g, x, L.pb - 3))) << x;
    }
    EXPECT_FALSE(anyPixel(*g, LimitCol));
    // Labels: "100%" at the top, "50%" in the middle, "0%" at the bottom, right-aligned at lw - 2.
    QFontMetrics fm(g->font());
    int fh = -11, mid = fh / 2 + L.H / 2, bottom = fh + L.H - 4;
    QRect labels(0, 0, L.lw - 2, L.H);
    QImage texts = labelAlone(*g, "100%", L.lw - 2 - fm.horizontalAdvance("100%"), 2);
    QPainter p(&texts);
    p.setFont(g->font());
    p.drawText(L.lw - 2 - fm.horizontalAdvance("50%"), mid + fm.ascent(), "50%");
    p.drawText(L.lw - 2 - fm.horizontalAdvance("0%"), bottom + fm.ascent(), "0%");
    p.end();
    EXPECT_TRUE(sameRegion(img, texts, labels));

    g->setShowLimit(true);
    EXPECT_EQ(px(*g, L.pl + 5, L.rowOf(0)), LimitCol);
}

TEST(LineGraph, FewSamplesAreRightAligned) {
    auto g = makeGraph();
    g->Add(50);
    g->Add(60);
    g->Add(70);
    Layout L(*g);
    // Positions 0 to 56 lie on the base line.
    int x56 = L.columnOf(56, 60);
    for (int x = L.pl + 1; x <= x56; ++x)
        ASSERT_EQ(px(*g, x, L.rowOf(0)), Curve) << x;
    EXPECT_TRUE(isPlain(px(*g, L.pl + 20, L.rowOf(0) - 1)));
    // The samples take the last three positions; the newest is the end point at the right.
    EXPECT_EQ(px(*g, L.columnOf(57, 60), L.rowOf(50)), Curve);
    EXPECT_EQ(px(*g, L.columnOf(58, 60), L.rowOf(60)), Curve);
    EXPECT_TRUE(isTinted(px(*g, L.columnOf(58, 60), L.rowOf(60) + 2)));
    EXPECT_TRUE(isTinted(px(*g, L.columnOf(58, 60), L.pb - 2)));
    EXPECT_TRUE(isPlain(px(*g, L.columnOf(58, 60), L.rowOf(60) - 2)));
    EXPECT_EQ(L.columnOf(59, 60), L.pr - 1);
}

TEST(LineGraph, BufferHoldsTwiceTheDuration) {
    auto g = makeGraph();
    g->setDuration(10);
    for (int i = 0; i < 25; ++i)
        g->Add(float(i));
    ASSERT_EQ(g->samples().size(), 20u);
    EXPECT_EQ(g->samples().front(), 5.0f);
    EXPECT_EQ(g->samples().back(), 24.0f);
    // A lower Duration keeps the length: each Add drops at most one value.
    g->setDuration(5);
    EXPECT_EQ(g->samples().size(), 20u);
    for (int i = 0; i < 3; ++i)
        g->Add(100);
    EXPECT_EQ(g->samples().size(), 20u);
    EXPECT_EQ(g->samples().front(), 8.0f);
}

TEST(LineGraph, SquareScaleDrawsTwentyFiveAtHalfHeight) {
    auto g = makeGraph();
    Layout L(*g);
    int half = L.rowOf(50);
    ASSERT_EQ(half, L.pt + L.PH / 2);
    g->setScale(TScale::Square);
    for (int i = 0; i < 60; ++i)
        g->Add(25);
    EXPECT_EQ(px(*g, L.pl + 40, half), Curve);
    EXPECT_TRUE(isTinted(px(*g, L.pl + 40, half + 1)));
    EXPECT_TRUE(isPlain(px(*g, L.pl + 40, half - 1)));
    EXPECT_EQ(TLGraph::displayValue(25, TScale::Square), 50);
    EXPECT_EQ(TLGraph::displayValue(1, TScale::Square), 10);
    EXPECT_EQ(TLGraph::displayValue(100, TScale::Square), 100);
    EXPECT_EQ(TLGraph::displayValue(49.9f, TScale::Linear), 49);

    // The middle label reads "25%".
    QFontMetrics fm(g->font());
    int mid = -11 / 2 + L.H / 2;
    QRect label(0, mid, L.lw - 2, fm.height());
    EXPECT_TRUE(sameRegion(g->backBuffer(),
                           labelAlone(*g, "25%", L.lw - 2 - fm.horizontalAdvance("25%"), mid), label));
    g->setScale(TScale::Linear);
    EXPECT_TRUE(sameRegion(g->backBuffer(),
                           labelAlone(*g, "50%", L.lw - 2 - fm.horizontalAdvance("50%"), mid), label));
    EXPECT_EQ(g->samples().size(), 60u); // the scale leaves the samples alone

    // A limit of 25 lies at half height.
    auto h = makeGraph();
    h->setScale(TScale::Square);
    h->setShowLimit(true);
    h->setLimit(25);
    EXPECT_EQ(px(*h, L.pl + 10, half), LimitCol);
    EXPECT_EQ(px(*h, L.pl + 10, half - 1), Fill);
    // The handle: a 7 x 7 square of the limit colour on the right border, white above and left of
    // it, black below and right of it.
    int ly = half - 3;
    EXPECT_EQ(px(*h, L.W - 8, ly), LimitCol);
    EXPECT_EQ(px(*h, L.W - 2, ly + 6), LimitCol);
    EXPECT_EQ(px(*h, L.W - 9, ly), QColor(Qt::white));
    EXPECT_EQ(px(*h, L.W - 8, ly - 1), QColor(Qt::white));
    EXPECT_EQ(px(*h, L.W - 1, ly + 3), QColor(Qt::black));
    EXPECT_EQ(px(*h, L.W - 5, ly + 7), QColor(Qt::black));
    // The line stops 6 pixels short of the plot's right edge.
    EXPECT_EQ(px(*h, L.pr - 7, half), LimitCol);
    EXPECT_NE(px(*h, L.pr - 6, half), LimitCol);
}

TEST(LineGraph, LevelBarShowsOnlyTheNewestSample) {
    auto g = makeGraph();
    Layout L(*g);
    auto segmentsLit = [&] {
        int n = 0;
        for (int k = 0; L.bb - 4 - 4 * k >= L.bt; ++k)
            n += px(*g, L.bl + 2, L.bb - 4 - 4 * k) == Curve;
        return n;
    };
    g->Add(100);
    g->Add(0);
    EXPECT_EQ(segmentsLit(), 0);
    g->Add(50);
    // 4k < (PH - 5) x 50 / 100 = 62 lights segments 0 to 15.
    EXPECT_EQ(segmentsLit(), 16);
    int top = L.bb - 4 - 4 * 15;
    for (int y = top; y <= top + 2; ++y)
        for (int x = L.bl + 2; x <= L.br - 3; ++x)
            ASSERT_EQ(px(*g, x, y), Curve) << x << "," << y;
    EXPECT_EQ(px(*g, L.bl + 1, top), Fill);
    EXPECT_EQ(px(*g, L.br - 2, top), Fill);
    EXPECT_EQ(px(*g, L.bl + 2, top - 1), Fill);  // the gap above it
    EXPECT_EQ(px(*g, L.bl + 2, L.bb - 5), Fill); // the gap above the first one
    EXPECT_EQ(px(*g, L.bl + 2, L.bb - 2), Curve);
    EXPECT_EQ(px(*g, L.bl + 2, L.bb - 1), Border);
}

TEST(LineGraph, TintsOnlyPixelsStrictlyBelowEachSegment) {
    auto g = makeGraph();
    g->setDuration(3);
    g->Add(0);
    g->Add(100);
    g->Add(30);
    Layout L(*g);
    int x0 = L.columnOf(0, 3), x1 = L.columnOf(1, 3), x2 = L.columnOf(2, 3);
    int y0 = L.rowOf(0), y1 = L.rowOf(100), y2 = L.rowOf(30);
    auto check = [&](int xa, int ya, int xb, int yb) {
        for (int x = std::max(xa, L.pl + 1); x < xb && x < L.pr - 1; ++x) {
            int yl = (x - xa) * (yb - ya) / (xb - xa) + ya;
            QColor on = px(*g, x, yl);
            ASSERT_TRUE(isPlain(on) || on == Curve) << x;
            if (yl + 1 <= L.pb - 2 && px(*g, x, yl + 1) != Curve) {
                ASSERT_TRUE(isTinted(px(*g, x, yl + 1))) << x;
            }
            // The bottom row of the plot is tinted unless the segment itself lies on it.
            ASSERT_EQ(isTinted(px(*g, x, L.pb - 2)), yl < L.pb - 2) << x;
            if (yl - 2 >= L.pt + 1) {
                ASSERT_FALSE(isTinted(px(*g, x, yl - 2))) << x;
            }
        }
    };
    check(x0, y0, x1, y1); // rising
    check(x1, y1, x2, y2); // falling
    // The tint never leaves the plot: its border and the row above the bottom border stay.
    EXPECT_EQ(px(*g, L.pl + 30, L.pb - 1), Border);
    EXPECT_EQ(px(*g, L.pr - 1, L.pb - 3), Border);
    EXPECT_EQ(px(*g, L.pl, L.pb - 3), Border);
}

TEST(LineGraph, DraggingTheHandleSetsTheLimitOnBothScales) {
    auto g = makeGraph();
    g->setShowLimit(true);
    g->setLimit(80);
    Layout L(*g);
    int fired = 0;
    QObject::connect(g.get(), &TLGraph::OnLimitChange, [&](TLGraph* s) {
        EXPECT_EQ(s, g.get());
        ++fired;
    });
    // Zone: X > W - 10 and H - 8 - hm < Y < H - hm with hm = (H - 8) x 80 / 100 = 103.
    EXPECT_TRUE(g->inHandleZone(L.W - 9, 27));
    EXPECT_TRUE(g->inHandleZone(L.W - 9, 33));
    EXPECT_FALSE(g->inHandleZone(L.W - 9, 26));
    EXPECT_FALSE(g->inHandleZone(L.W - 9, 34));
    EXPECT_FALSE(g->inHandleZone(L.W - 10, 30));

    mouse(*g, QEvent::MouseButtonPress, L.W - 5, 30, Qt::RightButton);
    EXPECT_FALSE(g->dragging());
    mouse(*g, QEvent::MouseButtonPress, L.W - 5, 20);
    EXPECT_FALSE(g->dragging());
    mouse(*g, QEvent::MouseButtonPress, L.W - 5, 30);
    EXPECT_TRUE(g->dragging());
    mouse(*g, QEvent::MouseMove, L.W - 5, -40);
    EXPECT_EQ(g->Limit(), 100);
    mouse(*g, QEvent::MouseMove, L.W - 5, L.H + 40);
    EXPECT_EQ(g->Limit(), 0);
    // p = ((H - Y) x 100 - 400) / (H - 8)
    mouse(*g, QEvent::MouseMove, L.W - 5, 68);
    EXPECT_EQ(g->Limit(), (69 * 100 - 400) / 129);
    EXPECT_EQ(px(*g, L.pl + 10, L.rowOf(g->Limit())), LimitCol);
    mouse(*g, QEvent::MouseMove, L.W - 5, 68); // no change, still reported
    EXPECT_EQ(fired, 4);
    mouse(*g, QEvent::MouseButtonRelease, L.W - 5, 68);
    EXPECT_FALSE(g->dragging());
    mouse(*g, QEvent::MouseMove, L.W - 5, 10);
    EXPECT_EQ(g->Limit(), 50);
    EXPECT_EQ(fired, 4);

    // Square: the middle of the plot gives about 25, the ends 100 and 0.
    g->setScale(TScale::Square);
    // The zone now follows the square root of 50: hm = 129 x 70 / 100 = 90, so 39 < Y < 47.
    EXPECT_FALSE(g->inHandleZone(L.W - 5, 39));
    EXPECT_FALSE(g->inHandleZone(L.W - 5, 47));
    mouse(*g, QEvent::MouseButtonPress, L.W - 5, 43);
    ASSERT_TRUE(g->dragging());
    mouse(*g, QEvent::MouseMove, L.W - 5, 68);
    EXPECT_EQ(g->Limit(), 25);
    mouse(*g, QEvent::MouseMove, L.W - 5, -100);
    EXPECT_EQ(g->Limit(), 100);
    mouse(*g, QEvent::MouseMove, L.W - 5, 1000);
    EXPECT_EQ(g->Limit(), 0);
    mouse(*g, QEvent::MouseButtonRelease, L.W - 5, 1000);
    EXPECT_EQ(fired, 7);

    // Setting the property never fires the event; it is clamped.
    g->setLimit(150);
    EXPECT_EQ(g->Limit(), 100);
    g->setLimit(-5);
    EXPECT_EQ(g->Limit(), 0);
    EXPECT_EQ(fired, 7);
}

TEST(LineGraph, HandleZoneWorksWithTheLimitHidden) {
    auto g = makeGraph();
    g->setLimit(40);
    g->Paint();
    Layout L(*g);
    EXPECT_FALSE(anyPixel(*g, LimitCol));
    EXPECT_EQ(px(*g, L.W - 1, L.rowOf(40)), Background);
    int fired = 0;
    QObject::connect(g.get(), &TLGraph::OnLimitChange, [&] { ++fired; });
    int y = L.H - (L.H - 8) * 40 / 100 - 4; // the middle of the zone
    mouse(*g, QEvent::MouseMove, L.W - 5, y);
    EXPECT_EQ(g->cursor().shape(), Qt::PointingHandCursor);
    mouse(*g, QEvent::MouseMove, L.W - 20, y);
    EXPECT_EQ(g->cursor().shape(), Qt::ArrowCursor);
    mouse(*g, QEvent::MouseButtonPress, L.W - 5, y);
    mouse(*g, QEvent::MouseMove, L.W - 5, 20);
    mouse(*g, QEvent::MouseButtonRelease, L.W - 5, 20);
    EXPECT_EQ(g->Limit(), ((L.H - 20) * 100 - 400) / (L.H - 8));
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(anyPixel(*g, LimitCol));
}

TEST(LineGraph, SettersApplyTheirRulesAndRepaint) {
    auto g = makeGraph();
    g->setDuration(0);
    EXPECT_EQ(g->Duration(), 1);
    g->setDuration(-4);
    EXPECT_EQ(g->Duration(), 1);
    Layout L(*g);
    g->setGraphColor(QColor(10, 20, 30));
    EXPECT_EQ(px(*g, L.pl + 5, L.pb - 2), QColor(10, 20, 30));
    g->setBackgroundColor(QColor(1, 2, 3));
    EXPECT_EQ(px(*g, L.W - 1, 0), QColor(1, 2, 3));
    g->setFillColor(QColor(4, 5, 6));
    EXPECT_EQ(px(*g, L.pl + 3, L.pt + 3), QColor(4, 5, 6));
    g->setGridColor(QColor(7, 8, 9));
    EXPECT_EQ(px(*g, L.pl + 3, L.pt + 1), QColor(7, 8, 9));
    g->setBorderColor(QColor(11, 12, 13));
    EXPECT_EQ(px(*g, L.pl, L.pt), QColor(11, 12, 13));
    g->setShowLimit(true);
    g->setLimitColor(QColor(14, 15, 16));
    EXPECT_EQ(px(*g, L.W - 8, L.rowOf(0) - 3), QColor(14, 15, 16));
}

TEST(LineGraph, BackBufferIsKeptUntilTheSizeChanges) {
    auto g = makeGraph();
    g->Paint();
    const uchar* before = g->backBuffer().constBits();
    for (int i = 0; i < 5; ++i)
        g->Add(float(i * 20));
    EXPECT_EQ(g->backBuffer().constBits(), before);
    g->resize(300, 100);
    g->Paint();
    EXPECT_EQ(g->backBuffer().size(), QSize(300, 100));
    EXPECT_EQ(g->backBuffer().format(), QImage::Format_RGB888);
}

TEST(LineGraph, OddSizesAndValuesDoNotBreakIt) {
    // One position: the newest value is drawn as a level across the plot.
    auto one = makeGraph();
    one->setDuration(1);
    one->Add(10);
    one->Add(50);
    Layout L(*one);
    EXPECT_EQ(one->samples().size(), 2u);
    EXPECT_EQ(px(*one, L.pl + 1, L.rowOf(50)), Curve);
    EXPECT_EQ(px(*one, L.pr - 3, L.rowOf(50)), Curve);
    EXPECT_TRUE(isTinted(px(*one, L.pl + 30, L.rowOf(50) + 5)));

    // Taller than 1024 pixels: every row is drawn.
    auto tall = makeGraph(200, 1500);
    tall->Add(0);
    tall->Add(100);
    Layout T(*tall);
    EXPECT_EQ(px(*tall, T.pl + 5, T.rowOf(0)), Curve);
    EXPECT_EQ(T.rowOf(0), 1494);
    EXPECT_TRUE(isTinted(px(*tall, T.pr - 3, 1400)));

    // Tiny controls, values far outside the plot, negative and NaN values.
    for (QSize s : {QSize(0, 0), QSize(1, 1), QSize(20, 5), QSize(40, 9), QSize(60, 12)}) {
        auto g = makeGraph(s.width(), s.height());
        g->setShowLimit(true);
        for (float v : {0.0f, 1e30f, -1e30f, -5.0f, std::nanf(""), 250.0f})
            g->Add(v);
        g->setScale(TScale::Square);
        mouse(*g, QEvent::MouseButtonPress, s.width() - 2, s.height() / 2);
        mouse(*g, QEvent::MouseMove, s.width() - 2, 0);
    }
    auto wild = makeGraph();
    wild->Add(-1e30f);
    wild->Add(1e30f);
    wild->Add(250);
    EXPECT_EQ(px(*wild, L.pl + 3, L.pb - 1), Border);
    EXPECT_EQ(TLGraph::displayValue(-25, TScale::Square), -50);
    EXPECT_EQ(TLGraph::displayValue(std::nanf(""), TScale::Linear), 0);
}

TEST(LineGraph, DesignerPreview) {
    auto g = makeGraph();
    g->setDuration(10);
    g->setDesigning(true);
    ASSERT_EQ(g->samples().size(), 20u);
    EXPECT_EQ(g->samples().front(), 0.0f);  // the 81st preview sample
    EXPECT_EQ(g->samples().back(), 100.0f); // the 100th
    Layout L(*g);
    // The level bar stands at 65: 4k < (PH - 5) x 65 / 100 = 80 lights 20 segments.
    EXPECT_EQ(px(*g, L.bl + 2, L.bb - 4 - 4 * 19), Curve);
    EXPECT_EQ(px(*g, L.bl + 2, L.bb - 4 - 4 * 20), Fill);
    // No dragging in the designer.
    g->setShowLimit(true);
    mouse(*g, QEvent::MouseButtonPress, L.W - 5, L.H - 6);
    EXPECT_FALSE(g->dragging());
}

// Points that arrive while nobody looks are drawn once the picture is wanted: the screen's copy
// and the back buffer show the newest point, not the picture of before.
TEST(LineGraph, PointsAddedUnseenAreInTheNextPicture) {
    auto g = makeGraph();
    for (int i = 0; i < 30; ++i)
        g->Add(10);
    const QImage before = g->backBuffer().copy();
    for (int i = 0; i < 5; ++i)
        g->Add(90);
    const QImage shown = g->grab().toImage().convertToFormat(QImage::Format_RGB888);
    EXPECT_NE(shown, before);
    EXPECT_EQ(shown, g->backBuffer());
    g->Add(10);
    EXPECT_NE(g->backBuffer(), shown) << "asking for the picture draws the newest point";
}

} // namespace

namespace {

// The graph as a painter of the given pixel ratio receives it, on white.
QImage paintedAt(const TLGraph& g, qreal dpr) {
    QImage img(qRound(g.width() * dpr), qRound(g.height() * dpr), QImage::Format_RGB888);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::white);
    QPainter p(&img);
    g.PaintOn(p);
    return img;
}

// Whether every 2 x 2 block of device pixels in the logical rectangle is of one colour.
bool onlyBlocks(const QImage& img, const QRect& logical) {
    for (int y = logical.top(); y <= logical.bottom(); ++y)
        for (int x = logical.left(); x <= logical.right(); ++x) {
            const QColor c = img.pixelColor(2 * x, 2 * y);
            if (img.pixelColor(2 * x + 1, 2 * y) != c || img.pixelColor(2 * x, 2 * y + 1) != c ||
                img.pixelColor(2 * x + 1, 2 * y + 1) != c)
                return false;
        }
    return true;
}

TEST(LineGraph, LabelsAreDrawnAtTheDevicesDensityAndThePixelWorkKeepsItsPixels) {
    auto g = makeGraph(200, 80);
    for (float v : {10.f, 80.f, 40.f})
        g->Add(v);
    const Layout L(*g);
    const QImage& buffer = g->backBuffer();
    EXPECT_EQ(paintedAt(*g, 1), buffer.convertToFormat(QImage::Format_RGB888)) << "1x: the buffer as it is";

    const QImage twice = paintedAt(*g, 2);
    const QFontMetrics fm(g->font());
    // The "100%" label: letters with detail finer than a logical pixel.
    const QRect label(L.lw - 2 - fm.horizontalAdvance("100%"), 2, fm.horizontalAdvance("100%"), fm.height());
    EXPECT_FALSE(onlyBlocks(twice, label)) << "the label is drawn at 2x, not enlarged";
    // The plot, the level bar and the background beside the labels: each logical pixel a block of
    // its buffer colour.
    const QRect plot(L.pl, L.pt, L.PW, L.PH), bar(L.bl, L.bt, L.br - L.bl, L.bb - L.bt);
    EXPECT_TRUE(onlyBlocks(twice, plot));
    EXPECT_TRUE(onlyBlocks(twice, bar));
    for (QPoint p : {QPoint(L.pl + 3, L.pt + 3), QPoint(L.pr - 2, L.pb - 3), QPoint(L.bl + 3, L.bb - 5)})
        EXPECT_EQ(twice.pixelColor(2 * p.x(), 2 * p.y()), buffer.pixelColor(p)) << p.x() << "," << p.y();
    // Outside the labels' own rectangles the background stays the background.
    EXPECT_EQ(twice.pixelColor(2 * (L.lw + 1), 2 * (L.H / 2)), Background);
}

} // namespace
