// The shadow panel: border ring, inside, the shadow band's values and the client area.
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "controls/shadow_panel.h"

namespace {

// The parent's grey has equal channels, so shading keeps it grey and a single number describes a
// band pixel.
const QColor Parent(240, 240, 240), Border(121, 164, 211), Inside(212, 208, 200);

// A parent of known background colour with one panel of 128 by 327. With border 1 and shadow 5 the
// box covers columns 0..122 and rows 0..321, so the band starts at column 123 and row 322. The
// parent owns the panel and deletes it, hence the raw pointer.
struct Stage {
    QWidget parent;
    TShadowPanel* panel;
    explicit Stage(int strength = 20, int width = 5) {
        QPalette pal = parent.palette();
        pal.setColor(QPalette::Window, Parent);
        parent.setPalette(pal);
        parent.resize(300, 400);
        panel = new TShadowPanel(&parent);
        panel->resize(128, 327);
        panel->setColor(Inside);
        panel->setBorderColor(Border);
        panel->setBorderWidth(1);
        panel->setShadowStrength(strength);
        panel->setShadowWidth(width);
    }
    QColor px(int x, int y) const { return panel->backBuffer().pixelColor(x, y); }
};

QColor grey(int v) {
    return QColor(v, v, v);
}

// The sum of the shadow terms worked out directly: strength / (i^2 + j^2 + 1) over the offsets
// that stay inside the box's reach.
double shadowSum(int x, int y, int R, int B, int strength, int sw) {
    double s = 0;
    // Both offsets are negative, so only points above and to the left add shadow. At x = R + 4
    // with sw = 5 just i = -5 and i = -4 land at or before R, which makes the far column faint.
    for (int i = -sw; i <= -1; ++i)
        for (int j = -sw; j <= -1; ++j)
            if (x + i <= R && y + j <= B && x + i >= 0 && y + j >= 0)
                s += double(strength) / (i * i + j * j + 1);
    return s;
}

TEST(ShadowPanel, BandValuesNextToAndFarFromTheBox) {
    Stage st;
    const int R = 123, B = 322;
    // All 25 offsets are in reach here and add up to about 34.7, so the pixel is 240 - 34.7, cut
    // to 205. Four columns further only ten terms remain, about 6.8, which gives 233.
    EXPECT_NEAR(TShadowPanel::shadowAt(R, 200, R, B, 20, 5), 34.7, 0.05);
    EXPECT_NEAR(TShadowPanel::shadowAt(R + 4, 200, R, B, 20, 5), 6.8, 0.05);
    struct Case {
        int x, y, value;
    } cases[] = {
        {R, 200, 205},     // first band column, far from the top
        {R + 4, 200, 233}, // last band column
        {R, 0, 240},       // first band column, row 0: nothing above it
        {0, B, 240},       // first band row, column 0: nothing left of it
        {R + 2, 200, int(240 - shadowSum(R + 2, 200, R, B, 20, 5))},
        {60, B + 1, int(240 - shadowSum(60, B + 1, R, B, 20, 5))},
        {R + 1, B + 1, int(240 - shadowSum(R + 1, B + 1, R, B, 20, 5))},
        {R, 2, int(240 - shadowSum(R, 2, R, B, 20, 5))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(st.px(c.x, c.y), grey(c.value)) << c.x << "," << c.y;
    // Darkest next to the box (its first two columns reach every offset), fading outward.
    EXPECT_EQ(st.px(R + 1, 200), grey(205));
    // Starts at R + 1 because columns R and R + 1 have the same value and would fail a strict
    // comparison.
    for (int x = R + 1; x < R + 4; ++x)
        EXPECT_LT(st.px(x, 200).red(), st.px(x + 1, 200).red()) << x;
}

TEST(ShadowPanel, BoxIsBorderRingAroundTheInside) {
    Stage st;
    struct Case {
        int x, y;
        QColor c;
    } cases[] = {
        {0, 0, Border}, {122, 0, Border},   {0, 321, Border},  {122, 321, Border},
        {1, 1, Inside}, {121, 320, Inside}, {60, 160, Inside},
    };
    for (const Case& c : cases)
        EXPECT_EQ(st.px(c.x, c.y), c.c) << c.x << "," << c.y;
    // Both corners are inclusive: columns 1..121 lie between the ring's columns 0 and 122.
    EXPECT_EQ(st.panel->AdjustClientRect(), QRect(QPoint(1, 1), QPoint(121, 320)));
}

TEST(ShadowPanel, NoBandWithZeroWidthAndSaturationAtFullStrength) {
    // Without a band the box takes the whole 128 x 327, so the ring moves out to column 127 and
    // row 326.
    Stage none(20, 0);
    EXPECT_EQ(none.px(127, 326), Border);
    EXPECT_EQ(none.px(126, 325), Inside);
    EXPECT_EQ(none.panel->AdjustClientRect(), QRect(1, 1, 126, 325));

    Stage dark(255, 5);
    // The plain sum would be about 442 (34.7 * 255 / 20). It stops at 255, and 240 - 255 ends at
    // black instead of wrapping round.
    EXPECT_NEAR(TShadowPanel::shadowAt(123, 200, 123, 322, 255, 5), 255.0, 0.001);
    EXPECT_EQ(dark.px(123, 200), grey(0));
    EXPECT_EQ(dark.px(123, 0), Parent);
}

TEST(ShadowPanel, SizesAreClamped) {
    Stage st;
    struct Case {
        int asked, stored;
    } cases[] = {{-3, 0}, {0, 0}, {255, 255}, {256, 255}, {7, 7}};
    for (Case c : cases) {
        st.panel->setBorderWidth(c.asked);
        st.panel->setShadowStrength(c.asked);
        st.panel->setShadowWidth(c.asked);
        EXPECT_EQ(st.panel->BorderWidth(), c.stored);
        EXPECT_EQ(st.panel->ShadowStrength(), c.stored);
        EXPECT_EQ(st.panel->ShadowWidth(), c.stored);
    }
}

TEST(ShadowPanel, ChildFillsTheClientAreaAndFollowsItsChanges) {
    Stage st;
    auto* child = new QWidget;
    st.panel->AlignClient(child);
    // No event loop runs here, so the pending layout has to be applied by hand before the geometry
    // is read.
    st.panel->layout()->activate();
    EXPECT_EQ(child->geometry(), QRect(1, 1, 121, 320));
    st.panel->setBorderWidth(3);
    st.panel->setShadowWidth(8);
    st.panel->layout()->activate();
    EXPECT_EQ(child->geometry(), st.panel->AdjustClientRect());
    EXPECT_EQ(child->geometry(), QRect(3, 3, 128 - 8 - 6, 327 - 8 - 6));
}

TEST(ShadowPanel, StandsOnItsParentsColour) {
    Stage st;
    auto* inner = new TShadowPanel(st.panel);
    inner->resize(40, 40);
    inner->setShadowWidth(5);
    // Strength 0 makes each shadow term zero, so the band pixel at (39, 39) shows the bare parent
    // colour.
    inner->setShadowStrength(0);
    inner->Paint();
    EXPECT_EQ(inner->parentColor(), Inside);
    EXPECT_EQ(inner->backBuffer().pixelColor(39, 39), Inside);
    TShadowPanel orphan;
    EXPECT_EQ(orphan.parentColor(), QColor(Qt::white));
    EXPECT_EQ(st.panel->parentColor(), Parent);
}

TEST(ShadowPanel, DenseScreenBufferKeepsTheLogicalLayout) {
    Stage st;
    // At ratio 2 logical pixel n covers device pixels 2n and 2n + 1: band column 123 starts at
    // 246, while 245 still belongs to border column 122.
    st.panel->renderBuffer(2.0);
    const QImage& img = st.panel->backBuffer();
    EXPECT_EQ(img.size(), QSize(256, 654));
    for (QPoint d : {QPoint(246, 400), QPoint(247, 401)})
        EXPECT_EQ(img.pixelColor(d), grey(205));
    EXPECT_EQ(img.pixelColor(245, 400), Border);
    EXPECT_EQ(img.pixelColor(2, 2), Inside);
    EXPECT_EQ(img.pixelColor(1, 1), Border);
}

} // namespace
