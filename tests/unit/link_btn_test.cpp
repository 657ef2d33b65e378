// The link button: icon mask, caption placement, hover colours and the click on the press.
#include <QCoreApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>

#include "controls/link_btn.h"
#include "support/painted.h"

namespace {

// Ground is painted under the button, so a pixel that still has this colour was left alone by it.
const QColor Ground(240, 240, 240), Blue(0, 0, 255);

ColoredFont normalFont() {
    return {designFont("MS Sans Serif", -11, true), Qt::black};
}
// Differs from normalFont() in colour alone. The caption keeps its place when the pointer enters,
// and only the ink tells the two states apart.
ColoredFont pointFont() {
    return {designFont("MS Sans Serif", -11, true), Blue};
}

// setFont() also overwrites the hover font, so setFontPoint() has to come second. In the other
// order both states would draw black and the hover checks would fail.
std::unique_ptr<TLinkBtn> makeLink(const QString& caption = "Options") {
    auto b = std::make_unique<TLinkBtn>(nullptr, "mOptions");
    b->resize(80, 20);
    b->setFont(normalFont());
    b->setFontPoint(pointFont());
    b->setCaption(caption);
    return b;
}

QImage painted(const TLinkBtn& b, qreal dpr = 1) {
    return paintedOn(b, Ground, dpr);
}

// Sends the enter or leave event straight to the button, so no real pointer is involved.
// sendEvent() delivers before it returns, and the next painted() already sees the new state.
void hover(TLinkBtn& b, bool in) {
    if (in) {
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), b.mapToGlobal(QPointF(1, 1)));
        QCoreApplication::sendEvent(&b, &e);
    } else {
        QEvent e(QEvent::Leave);
        QCoreApplication::sendEvent(&b, &e);
    }
}

// A 5 x 3 mask: black where the pattern says '#', white elsewhere.
QImage mask(const char* rows[3], QImage::Format format = QImage::Format_RGB32) {
    // A new QImage holds undefined pixels; the loops set all 15 of them.
    QImage g(5, 3, format);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            g.setPixelColor(x, y, rows[y][x] == '#' ? QColor(0, 0, 0) : QColor(255, 255, 255));
    return g;
}

TEST(LinkButton, IconMaskDrawsItsBlackPixelsInTheCaptionColour) {
    auto b = makeLink("");
    b->setIconX(2);
    b->setIconY(-1);
    const char* rows[3] = {"#...#", ".#.#.", "..#.."};
    b->setGlyph(mask(rows));
    EXPECT_EQ(b->Glyph().depth(), 32);
    // Top-left of the mask: x = 2 - 5/2 + 8 = 8, y = 20/2 - 1 - 3/2 = 8.
    for (bool in : {false, true}) {
        // The leave event comes first, on a button that was never entered, and must leave it in
        // the normal state.
        hover(*b, in);
        EXPECT_EQ(b->hovered(), in);
        QImage img = painted(*b);
        QColor ink = in ? Blue : QColor(Qt::black);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 80; ++x) {
                // The range tests stand before the lookup because && stops at the first false one.
                // rows is therefore never indexed outside its 3 x 5 characters.
                bool inMask = x >= 8 && x < 13 && y >= 8 && y < 11 && rows[y - 8][x - 8] == '#';
                ASSERT_EQ(img.pixelColor(x, y), inMask ? ink : Ground) << x << "," << y << " hover " << in;
            }
    }
}

TEST(LinkButton, OnlyOpaqueBlackMaskPixelsAreDrawn) {
    auto b = makeLink("");
    QImage g(4, 1, QImage::Format_ARGB32);
    g.setPixel(0, 0, qRgba(0, 0, 0, 255)); // drawn
    // Same red, green and blue as the first pixel; only the alpha of 0 keeps it from being drawn.
    g.setPixel(1, 0, qRgba(0, 0, 0, 0));   // transparent: left out
    g.setPixel(2, 0, qRgba(1, 0, 0, 255)); // nearly black: left out
    g.setPixel(3, 0, qRgba(255, 255, 255, 255));
    b->setGlyph(g);
    QImage img = painted(*b);
    // x = 0 - 4/2 + 8 = 6, y = 10 + 0 - 0 = 10.
    EXPECT_EQ(img.pixelColor(6, 10), QColor(Qt::black));
    for (int x = 7; x < 10; ++x)
        EXPECT_EQ(img.pixelColor(x, 10), Ground) << x;
    // An all-white mask draws nothing at all.
    const char* white[3] = {".....", ".....", "....."};
    b->setGlyph(mask(white));
    // Hovering makes the ink blue, so a white pixel wrongly taken for ink would show up in the
    // comparison below.
    hover(*b, true);
    QImage plain(80, 20, QImage::Format_RGB888);
    plain.fill(Ground);
    EXPECT_EQ(painted(*b), plain);
}

TEST(LinkButton, CaptionAtSixteenInTheFontOfTheHoverState) {
    auto b = makeLink("Options");
    for (bool in : {false, true}) {
        hover(*b, in);
        // The font is read back from the button, so this also relies on the getters returning what
        // makeLink() set.
        const ColoredFont& f = in ? b->FontPoint() : b->Font();
        QImage want(80, 20, QImage::Format_RGB888);
        want.fill(Ground);
        QPainter p(&want);
        p.setFont(f.font);
        p.setPen(f.color);
        // Top of the text line: -11 * 7 / 10 + 20 / 2 + 1 = 4.
        p.drawText(16, 4 + QFontMetrics(f.font).ascent(), "Options");
        // The painter has to be finished with the image before the comparison reads it.
        p.end();
        EXPECT_EQ(painted(*b), want) << in;
    }
}

TEST(LinkButton, ClickFiresOnALeftPressOnly) {
    auto b = makeLink();
    int clicks = 0;
    QObject::connect(b.get(), &TLinkBtn::OnClick, [&](TLinkBtn* s) {
        EXPECT_EQ(s, b.get());
        ++clicks;
    });
    // clicks is the running total after the event, not the number that event adds. The left press
    // stands last, so the zeros before it show that the other three events fired nothing.
    struct Case {
        QEvent::Type type;
        Qt::MouseButton button;
        int clicks;
    } cases[] = {
        {QEvent::MouseButtonPress, Qt::RightButton, 0},
        {QEvent::MouseButtonPress, Qt::MiddleButton, 0},
        {QEvent::MouseButtonRelease, Qt::LeftButton, 0},
        {QEvent::MouseButtonPress, Qt::LeftButton, 1},
    };
    for (const Case& c : cases) {
        // The fifth argument is the set of buttons held after the event: a press includes its own
        // button, a release leaves none.
        QMouseEvent e(c.type, QPointF(3, 3), b->mapToGlobal(QPointF(3, 3)), c.button,
                      c.type == QEvent::MouseButtonPress ? Qt::MouseButtons(c.button) : Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(b.get(), &e);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST(LinkButton, FontOverwritesFontPointButNotTheOtherWayRound) {
    // Built without makeLink(), because the caption has to be seen before anyone sets it: it
    // starts out as the object's name.
    TLinkBtn b(nullptr, "mAbout");
    EXPECT_EQ(b.Caption(), "mAbout");
    b.setFontPoint(pointFont());
    ColoredFont red{designFont("Arial", -13), Qt::red};
    b.setFont(red);
    EXPECT_EQ(b.FontPoint(), red);
    // Setting the hover font again must leave the normal font red, which shows that the copy goes
    // one way.
    b.setFontPoint(pointFont());
    EXPECT_EQ(b.Font(), red);
    EXPECT_EQ(b.FontPoint(), pointFont());
}

TEST(LinkButton, DenseScreenDrawsMaskPixelsAsBlocksOrAtTheirOwnDensity) {
    auto b = makeLink("");
    const char* rows[3] = {"#....", ".....", "....#"};
    b->setGlyph(mask(rows));
    QImage img = painted(*b, 2);
    // Mask pixel (0,0) lands on logical (0 - 5/2 + 8, 20/2 + 0 - 3/2) = (6, 9): a 2 x 2 block.
    for (QPoint d : {QPoint(12, 18), QPoint(13, 18), QPoint(12, 19), QPoint(13, 19)})
        EXPECT_EQ(img.pixelColor(d), QColor(Qt::black)) << d.x() << "," << d.y();
    EXPECT_EQ(img.pixelColor(14, 18), Ground);
    // Mask pixel (4,2) lies at logical (6 + 4, 9 + 2) = (10, 11), which the density of 2 turns
    // into device pixel (20, 22).
    EXPECT_EQ(img.pixelColor(2 * 10, 2 * 11), QColor(Qt::black));
    // A mask of twice the density: 10 x 6 pixels are 5 x 3 logical ones, each drawn alone.
    QImage dense(10, 6, QImage::Format_RGB32);
    // Without the fill, undefined pixels could happen to be black and be drawn as ink.
    dense.fill(Qt::white);
    dense.setPixelColor(0, 0, Qt::black);
    // The ratio makes the mask count as 5 x 3, so it keeps the corner (6, 9) of the first mask.
    // Its black pixel now covers one device pixel, and the neighbours at 13 and 19 stay empty.
    dense.setDevicePixelRatio(2);
    b->setGlyph(dense);
    img = painted(*b, 2);
    EXPECT_EQ(img.pixelColor(12, 18), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(13, 18), Ground);
    EXPECT_EQ(img.pixelColor(12, 19), Ground);
}

} // namespace
