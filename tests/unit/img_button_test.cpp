// The picture button: the sliced face, the pressed face, caption placement and the click.
#include <QCoreApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "controls/img_button.h"
#include "support/painted.h"

namespace {

const QColor Ground(240, 240, 240);

// A face whose every pixel tells where it came from: red = column, green = row x 10, blue = tag.
QImage face(int w, int h, int tag) {
    // Up to row 25 the green value does not wrap, so each row of a face 23 high has its own green.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixelColor(x, y, QColor(x % 256, y * 10 % 256, tag));
    return img;
}

QImage painted(const TImgButton& b, qreal dpr = 1) {
    return paintedOn(b, Ground, dpr);
}

// Sends a press or a release at a point inside the button. After a release no button is held,
// which the event has to say as well.
void press(TImgButton& b, QEvent::Type type, Qt::MouseButton button) {
    QMouseEvent e(type, QPointF(20, 5), b.mapToGlobal(QPointF(20, 5)), button,
                  type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&b, &e);
}

// The height of 10 is deliberately wrong: setting the first face must correct it to 23. Tag 1
// marks the normal face and tag 2 the pressed one.
std::unique_ptr<TImgButton> makeButton(const QString& caption = "") {
    auto b = std::make_unique<TImgButton>(nullptr, "FreeRAM");
    b->resize(90, 10);
    b->setGlyph1(face(137, 23, 1));
    b->setGlyph2(face(137, 23, 2));
    b->setCaption(caption);
    return b;
}

TEST(ImageButton, FaceIsTwoMirroredCapsAndOneStretchedColumn) {
    auto b = makeButton();
    EXPECT_EQ(b->height(), 23);
    QImage img = painted(*b);
    for (int y = 0; y < 23; ++y)
        for (int x = 0; x < 90; ++x) {
            // Columns 0 to 7 come straight from the face and the last eight mirror them, so x = 82
            // shows column 7 and x = 89 column 0. Everything between repeats column 7; the rest of
            // the 137 wide face is not used.
            int from = x < 8 ? x : x >= 82 ? 89 - x : 7;
            ASSERT_EQ(img.pixelColor(x, y), QColor(from, y * 10, 1)) << x << "," << y;
        }
}

TEST(ImageButton, LeftPressShowsThePressedFaceWhileTheHandlerRuns) {
    auto b = makeButton();
    int clicks = 0;
    QObject::connect(b.get(), &TImgButton::OnClick, [&](TImgButton* s) {
        ++clicks;
        EXPECT_TRUE(s->pressed());
        // Column 40 lies in the stretched middle, hence red 7; row 3 gives green 30, and blue 2 is
        // the pressed face.
        EXPECT_EQ(painted(*s).pixelColor(40, 3), QColor(7, 30, 2));
    });
    // The steps build on each other and clicks is a running total. Only the left button presses,
    // clicks and releases; a right release leaves the button down.
    struct Step {
        QEvent::Type type;
        Qt::MouseButton button;
        bool pressed;
        int clicks;
    } steps[] = {
        {QEvent::MouseButtonPress, Qt::RightButton, false, 0},
        {QEvent::MouseButtonPress, Qt::LeftButton, true, 1},
        {QEvent::MouseButtonRelease, Qt::RightButton, true, 1},
        {QEvent::MouseButtonRelease, Qt::LeftButton, false, 1},
        {QEvent::MouseButtonPress, Qt::MiddleButton, false, 1},
    };
    for (const Step& s : steps) {
        press(*b, s.type, s.button);
        EXPECT_EQ(b->pressed(), s.pressed);
        EXPECT_EQ(clicks, s.clicks);
        EXPECT_EQ(painted(*b).pixelColor(40, 3), QColor(7, 30, s.pressed ? 2 : 1));
    }
}

TEST(ImageButton, ReleaseLetInDuringTheHandlerRestoresTheFace) {
    auto b = makeButton();
    bool inner = false;
    QObject::connect(b.get(), &TImgButton::OnClick, [&](TImgButton* s) {
        // The handler lets pending messages run; the release arrives meanwhile.
        press(*s, QEvent::MouseButtonRelease, Qt::LeftButton);
        // Read right after the nested release, while the outer press is still being handled.
        inner = s->pressed();
    });
    press(*b, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_FALSE(inner);
    // Finishing the outer press must not set the pressed state again.
    EXPECT_FALSE(b->pressed());
}

// A click whose handler hides the window (OK, Close) never sees its release.
TEST(ImageButton, HiddenByItsOwnClickItShowsUnpressedNextTime) {
    QWidget window;
    auto* b = new TImgButton(&window);
    b->setGeometry(0, 0, 90, 23);
    window.show();
    // The handler hides the window during the press, and no release is ever sent, so hiding or
    // showing has to clear the state.
    QObject::connect(b, &TImgButton::OnClick, &window, &QWidget::hide);
    press(*b, QEvent::MouseButtonPress, Qt::LeftButton);
    window.show();
    EXPECT_FALSE(b->pressed());
}

TEST(ImageButton, CaptionCentredInTheHoverFontAtTheNormalFontsHeight) {
    auto b = makeButton("Free RAM");
    // Without faces only the caption is painted on the ground, which makes an exact comparison
    // possible.
    b->setGlyph1(QImage());
    b->setGlyph2(QImage());
    b->resize(90, 23);
    ColoredFont normal{designFont("MS Sans Serif", -11, true), Qt::black};
    ColoredFont point{designFont("MS Sans Serif", -13, true), QColor(0, 0, 255)};
    // This order is needed: setFont also overwrites the hover font, so the hover font has to be
    // set after it.
    b->setFont(normal);
    b->setFontPoint(point);
    for (bool in : {false, true}) {
        if (in) {
            QEnterEvent e(QPointF(1, 1), QPointF(1, 1), b->mapToGlobal(QPointF(1, 1)));
            QCoreApplication::sendEvent(b.get(), &e);
        }
        EXPECT_EQ(b->hovered(), in);
        const ColoredFont& f = in ? point : normal;
        // The width is measured in the font in use, so the wider hover text stays centred, while
        // its top stays at 4 in both states. Integer division cuts toward zero: -5 + 11 - 2.
        QFontMetrics fm(f.font);
        QImage want(90, 23, QImage::Format_RGB888);
        want.fill(Ground);
        QPainter p(&want);
        p.setFont(f.font);
        p.setPen(f.color);
        // Top of the line from the normal font's height: -11 / 2 + 23 / 2 - 2 = 4.
        p.drawText(45 - fm.horizontalAdvance("Free RAM") / 2, 4 + fm.ascent(), "Free RAM");
        p.end();
        EXPECT_EQ(painted(*b), want) << in;
    }
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(b.get(), &leave);
    EXPECT_FALSE(b->hovered());
}

TEST(ImageButton, FontOverwritesFontPointAndOnlyTheFaceSetsTheHeight) {
    TImgButton b(nullptr, "scan");
    EXPECT_EQ(b.Caption(), "scan");
    b.resize(70, 5);
    ColoredFont blue{designFont("MS Sans Serif", -11, true), QColor(0, 0, 255)};
    ColoredFont black{designFont("MS Sans Serif", -11, true), Qt::black};
    b.setFontPoint(blue);
    // Set last, it replaces the blue hover font as well.
    b.setFont(black);
    EXPECT_EQ(b.FontPoint(), black);
    b.setGlyph2(face(20, 30, 2));
    // The pressed face is 30 high but leaves the height alone; only the normal face changes it,
    // and the width stays as it was.
    EXPECT_EQ(b.height(), 5);
    b.setGlyph1(face(20, 25, 1));
    EXPECT_EQ(b.height(), 25);
    EXPECT_EQ(b.width(), 70);
}

TEST(ImageButton, DenseFaceKeepsItsDetailOnADenseScreen) {
    auto b = makeButton();
    QImage dense = face(274, 46, 3);
    // 274 x 46 pixels at a ratio of 2 count as 137 x 23, so the button gets the same height as
    // with the plain face.
    dense.setDevicePixelRatio(2);
    b->setGlyph1(dense);
    EXPECT_EQ(b->height(), 23);
    QImage img = painted(*b, 2);
    ASSERT_EQ(img.size(), QSize(180, 46));
    for (int y : {0, 1, 45})
        for (int x = 0; x < 180; ++x) {
            // Each cap is now 16 device pixels wide and must show 16 different columns, not 8
            // doubled ones. The middle repeats column 14, where the eighth logical column starts.
            int from = x < 16 ? x : x >= 164 ? 179 - x : 14;
            ASSERT_EQ(img.pixelColor(x, y).red(), from) << x << "," << y;
        }
}

} // namespace
