// The pictures and fonts the windows are drawn with. Everything is drawn in code at twice the
// logical size, so no picture is blurred on a dense screen and no image file can go missing.
#include "app/windows/window_look.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QtMath>

#include "app/product_icon.h"
#include "controls/image_list.h"
#include "controls/img_button.h"
#include "controls/link_btn.h"

ColoredFont buttonFont() {
    return {designFont("MS Sans Serif", -11, true), Qt::black};
}

// Differs from buttonFont in colour only, so the caption width that styleImgButton measures holds
// for both.
ColoredFont buttonPointFont() {
    return {designFont("MS Sans Serif", -11, true), QColor(0, 0, 255)};
}

// Paints in logical units on an image of W * dpr by H * dpr pixels, 274 x 46 at a ratio of 2. The
// ratio must be set before the painter is opened, or the drawing would fill only a part of the
// image.
QImage buttonFace(bool pressed, qreal dpr) {
    const int W = 137, H = 23;
    QImage img(qRound(W * dpr), qRound(H * dpr), QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    // The format has no alpha, so the pixels outside the rounded corners take the panel's colour
    // and blend in with it.
    img.fill(PanelColor);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen one unit wide is centred on its path; the half-unit inset makes the border cover whole
    // logical pixels and keeps it inside the image.
    QRectF box(0.5, 0.5, W - 1, H - 1);
    QLinearGradient g(0, 0, 0, H);
    // The pressed face runs from dark to light downwards and the released one from light to dark,
    // which makes the button look sunk or raised.
    if (pressed) {
        g.setColorAt(0, QColor(196, 212, 232));
        g.setColorAt(1, QColor(226, 234, 244));
    } else {
        g.setColorAt(0, QColor(255, 255, 255));
        g.setColorAt(0.5, QColor(236, 241, 248));
        g.setColorAt(1, QColor(214, 224, 238));
    }
    p.setBrush(g);
    p.setPen(QPen(pressed ? MenuColor : QColor(140, 160, 190), 1));
    p.drawRoundedRect(box, 4, 4);
    return img;
}

// Set the caption first, because the width is measured from it here: 30 pixels of text give 62,
// raised to 75, and 60 give 92. The size is fixed, so a later setGeometry moves the button but
// cannot resize it; a caller that wants another size calls setFixedSize afterwards, as the status
// window does. The fixed size also tells fitWindowToFont not to stretch the button.
void styleImgButton(TImgButton* b) {
    b->setFont(buttonFont());
    b->setFontPoint(buttonPointFont());
    b->setGlyph1(buttonFace(false));
    b->setGlyph2(buttonFace(true));
    int w = QFontMetrics(buttonFont().font).horizontalAdvance(b->Caption()) + 32;
    b->setFixedSize(std::max(w, 75), 23);
}

// Draws the sign in black on white in a 12 x 12 logical square, whatever the density. The image
// has no alpha channel, so white stands for the places without ink.
QImage glyphMask(Glyph g, qreal dpr) {
    const int S = 12;
    QImage img(qRound(S * dpr), qRound(S * dpr), QImage::Format_RGB32);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::white);
    QPainter p(&img);
    // Hard edges: the control draws the black pixels only, so grey ones would be lost.
    p.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::black, 1.5);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (g) {
    case Glyph::Exit: // a door with an arrow leaving it
        p.drawRect(QRectF(1, 1, 6, 10));
        p.drawLine(QPointF(5, 6), QPointF(11, 6));
        p.drawLine(QPointF(9, 4), QPointF(11, 6));
        p.drawLine(QPointF(9, 8), QPointF(11, 6));
        break;
    case Glyph::Options: // a cog
        for (int i = 0; i < 8; ++i) {
            // Eight teeth, 45 degrees apart, each run from radius 3 to 5.5 around (6,6); the first
            // goes from (9,6) to (11.5,6).
            qreal a = i * M_PI / 4;
            p.drawLine(QPointF(6 + 3 * qCos(a), 6 + 3 * qSin(a)),
                       QPointF(6 + 5.5 * qCos(a), 6 + 5.5 * qSin(a)));
        }
        p.drawEllipse(QPointF(6, 6), 3, 3);
        break;
    case Glyph::Update: // a circular arrow
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
        // This arc runs from 60 to 340 degrees and leaves a gap at the right for the arrow head.
        p.drawArc(QRectF(1.5, 1.5, 9, 9), 60 * 16, 280 * 16);
        p.drawLine(QPointF(8, 1), QPointF(10.5, 2.5));
        p.drawLine(QPointF(10.5, 2.5), QPointF(9.5, 5));
        break;
    case Glyph::Help: // a question mark in a ring
        p.drawEllipse(QRectF(0.75, 0.75, 10.5, 10.5));
        // The arc starts at (8,4.5), the point from which the next line carries the hook on to the
        // stem.
        p.drawArc(QRectF(4, 2.5, 4, 4), 0, 200 * 16);
        p.drawLine(QPointF(8, 4.5), QPointF(6, 6.5));
        p.drawLine(QPointF(6, 6.5), QPointF(6, 7.5));
        p.fillRect(QRectF(5.25, 8.5, 1.5, 1.5), Qt::black);
        break;
    case Glyph::About: // an "i" in a ring
        p.drawEllipse(QRectF(0.75, 0.75, 10.5, 10.5));
        p.fillRect(QRectF(5.25, 2.75, 1.5, 1.5), Qt::black);
        p.fillRect(QRectF(5.25, 5, 1.5, 4.5), Qt::black);
        break;
    case Glyph::Close:
        p.drawLine(QPointF(2, 2), QPointF(10, 10));
        p.drawLine(QPointF(10, 2), QPointF(2, 10));
        break;
    case Glyph::Minimize:
        p.fillRect(QRectF(2, 8, 8, 2), Qt::black);
        break;
    case Glyph::OnTopOff: // an open pin
        p.drawRect(QRectF(3.5, 1.5, 5, 5));
        p.drawLine(QPointF(1, 7), QPointF(11, 7));
        p.drawLine(QPointF(6, 7), QPointF(6, 11));
        break;
    case Glyph::OnTopOn: // the pin pressed in
        p.fillRect(QRectF(3, 1, 6, 6), Qt::black);
        p.drawLine(QPointF(1, 7), QPointF(11, 7));
        p.drawLine(QPointF(6, 7), QPointF(6, 11));
        break;
    }
    return img;
}

// Unlike styleImgButton this sets no size, so the caller has to give the button its geometry.
void styleLinkBtn(TLinkBtn* b, Glyph g) {
    b->setFont(buttonFont());
    b->setFontPoint(buttonPointFont());
    b->setGlyph(glyphMask(g));
}

namespace {

// The page number is the icon's position in the list that makePageIcons fills, so the cases must
// stay in that order. A number without a case of its own, such as 9, gets the padlock.
void drawPageIcon(QPainter& p, int page) {
    // 20 x 20, white lines.
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (page) {
    case 0: // overview: a gauge
        p.drawArc(QRectF(2, 4, 16, 16), 0, 180 * 16);
        p.drawLine(QPointF(10, 12), QPointF(14, 7));
        p.drawLine(QPointF(2, 12), QPointF(18, 12));
        break;
    case 1: // CPU: a chip with pins
        p.drawRect(QRectF(5, 5, 10, 10));
        for (int i = 0; i < 3; ++i) {
            // The pins sit at 7, 10 and 13, and the same offset serves all four sides of the chip.
            qreal c = 7 + 3 * i;
            p.drawLine(QPointF(c, 2), QPointF(c, 5));
            p.drawLine(QPointF(c, 15), QPointF(c, 18));
            p.drawLine(QPointF(2, c), QPointF(5, c));
            p.drawLine(QPointF(15, c), QPointF(18, c));
        }
        break;
    case 2: // memory: a module with chips
        p.drawRect(QRectF(2, 6, 16, 8));
        for (int i = 0; i < 3; ++i)
            p.drawRect(QRectF(4 + 5 * i, 8, 3, 3));
        p.drawLine(QPointF(4, 14), QPointF(4, 17));
        p.drawLine(QPointF(16, 14), QPointF(16, 17));
        break;
    case 3: // internet: a globe
        p.drawEllipse(QRectF(2, 2, 16, 16));
        p.drawEllipse(QRectF(6.5, 2, 7, 16));
        p.drawLine(QPointF(2, 10), QPointF(18, 10));
        break;
    case 4: // disk: a cylinder
        p.drawEllipse(QRectF(3, 2, 14, 5));
        p.drawLine(QPointF(3, 4.5), QPointF(3, 15.5));
        p.drawLine(QPointF(17, 4.5), QPointF(17, 15.5));
        // Only the lower half of the bottom ellipse is drawn; its ends meet the side lines at y
        // 15.5.
        p.drawArc(QRectF(3, 13, 14, 5), 180 * 16, 180 * 16);
        break;
    case 5: // startup: a power sign
        p.drawArc(QRectF(3, 4, 14, 14), 120 * 16, -240 * 16);
        p.drawLine(QPointF(10, 2), QPointF(10, 10));
        break;
    // The braces are needed: without them the later case labels would jump past the path's
    // initialisation, which C++ does not allow.
    case 6: { // anti-crash: a shield
        QPainterPath s;
        s.moveTo(10, 2);
        s.lineTo(17, 5);
        s.cubicTo(17, 12, 14, 16, 10, 18);
        s.cubicTo(6, 16, 3, 12, 3, 5);
        s.closeSubpath();
        p.drawPath(s);
        p.drawLine(QPointF(7, 10), QPointF(9.5, 12.5));
        p.drawLine(QPointF(9.5, 12.5), QPointF(13.5, 7.5));
        break;
    }
    case 7: // popup: a window with a cross
        p.drawRect(QRectF(2, 3, 16, 14));
        p.drawLine(QPointF(2, 6.5), QPointF(18, 6.5));
        p.drawLine(QPointF(7, 9), QPointF(13, 15));
        p.drawLine(QPointF(13, 9), QPointF(7, 15));
        break;
    case 8: // spyware: a magnifier
        p.drawEllipse(QRectF(2, 2, 11, 11));
        p.drawLine(QPointF(11.5, 11.5), QPointF(18, 18));
        break;
    default: // security: a padlock
        p.drawRect(QRectF(4, 9, 12, 9));
        // The arc ends at y 8 on both sides, and two short lines bring the shackle down to the
        // body at y 9.
        p.drawArc(QRectF(6, 3, 8, 10), 0, 180 * 16);
        p.drawLine(QPointF(6, 8), QPointF(6, 9));
        p.drawLine(QPointF(14, 8), QPointF(14, 9));
        p.drawLine(QPointF(10, 12), QPointF(10, 15));
        break;
    }
}

} // namespace

TImageList* makePageIcons(QObject* owner) {
    auto* list = new TImageList(20, 20, owner);
    const qreal dpr = 2;
    for (int i = 0; i < 10; ++i) {
        QImage img(qRound(20 * dpr), qRound(20 * dpr), QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        // A new QImage holds undefined pixels, so it has to be cleared before the white lines are
        // drawn.
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        drawPageIcon(p, i);
        // Painting has to end before the image is handed on; otherwise the painter would stay
        // active on it until the end of the loop body.
        p.end();
        list->Add(img);
    }
    return list;
}

QImage logoPicture(qreal dpr) {
    const int W = 150, H = 32;
    QImage img(qRound(W * dpr), qRound(H * dpr), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // An icon may supply a pixmap smaller than the one asked for; drawing it into the 28 x 28
    // place then scales it, and this hint smooths the result.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(QRect(0, 2, 28, 28), productIcon().pixmap(QSize(28, 28), dpr));
    p.setFont(designFont("Arial", -20, true, true));
    p.setPen(MenuColor);
    p.drawText(QRect(34, 0, W - 34, H), Qt::AlignVCenter | Qt::AlignLeft, "Velocitrone");
    return img;
}

QWidget* colouredBox(QWidget* parent, const QColor& colour, const QRect& r) {
    auto* w = new QWidget(parent);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    // Without this a plain child widget paints no background, and the palette's colour would not
    // show.
    w->setAutoFillBackground(true);
    w->setGeometry(r);
    return w;
}

// Makes two nested boxes, the inner one smaller by a pixel on each side, so that the outer colour
// shows as a thin line. A 376 x 252 window gets a frame of 358 x 228 and a panel of 356 x 226. The
// window must have its size already. Controls stay children of the window, not of the panel:
// lowering the frame keeps it beneath them, and fitWindowToFont looks for them there. It finds the
// two boxes by their object names.
QWidget* addFramedPanel(QWidget* window) {
    QRect outer(9, 12, window->width() - 18, window->height() - 24);
    QWidget* frame = colouredBox(window, PanelFrameColor, outer);
    frame->setObjectName("panelFrame");
    frame->lower();
    QWidget* panel = colouredBox(frame, PanelColor, QRect(1, 1, outer.width() - 2, outer.height() - 2));
    panel->setObjectName("panel");
    return panel;
}

namespace {

// How much more room than it has a caption needs, 1 when it fits.
qreal roomNeeded(QWidget* w) {
    const QRect g = w->geometry();
    // Guards the divisions below against a control without an area.
    if (g.width() <= 0 || g.height() <= 0)
        return 1;
    // A line edit's size hint does not follow its text, so the width is measured from the text
    // plus 8 pixels for the borders. In a box 60 wide, a text of 56 gives 64 / 60, about 1.07.
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        const int text = edit->fontMetrics().horizontalAdvance(edit->text()) + 8;
        return std::max({1.0, qreal(text) / g.width(), qreal(edit->sizeHint().height()) / g.height()});
    }
    auto* label = qobject_cast<QLabel*>(w);
    // Covers picture labels too, as they have no text.
    if (label && label->text().isEmpty())
        return 1;
    // A wrapped text keeps its width and grows downwards, so only the height counts: 54 needed in
    // 44 gives about 1.23.
    if (label && label->wordWrap())
        return std::max(1.0, qreal(label->heightForWidth(g.width())) / g.height());
    if (!label && !qobject_cast<QAbstractButton*>(w))
        return 1;
    const QSize hint = w->sizeHint();
    return std::max({1.0, qreal(hint.width()) / g.width(), qreal(hint.height()) / g.height()});
}

// setFixedSize makes both limits equal, which is how the buttons sized by styleImgButton are
// recognised.
bool fixedSize(QWidget* w) {
    return w->minimumSize() == w->maximumSize();
}

} // namespace

// Enlarges a window whose texts need more room than its fixed layout gives; it never shrinks one.
// The neediest control sets one factor for all positions and sizes, so the layout keeps its
// proportions: a caption needing 400 in 320 gives 1.25 and turns 376 x 252 into 470 x 315. A
// second step then adds width only. Only direct children count, without the panel frame and
// without child windows.
void fitWindowToFont(QWidget* window) {
    QWidget* frame = window->findChild<QWidget*>("panelFrame", Qt::FindDirectChildrenOnly);
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != frame && !w->isWindow())
            controls << w;
    qreal f = 1;
    for (QWidget* w : controls)
        f = std::max(f, roomNeeded(w));
    const int oldW = window->width();
    int W = qCeil(oldW * f), H = qCeil(window->height() * f);
    if (f > 1)
        for (QWidget* w : controls) {
            const QRect g = w->geometry();
            // With a factor of 1.25 a fixed button at (279,213), 75 x 23, gets the place
            // (349,266), 94 x 29, and is then centred in it at (358,269) in its old size.
            QRect to(qRound(g.x() * f), qRound(g.y() * f), qCeil(g.width() * f), qCeil(g.height() * f));
            if (fixedSize(w) || (qobject_cast<QLabel*>(w) && !qobject_cast<QLabel*>(w)->pixmap().isNull()))
                // A picture button or a picture keeps its size, at its place's centre.
                to = QRect(QPoint(to.center().x() - g.width() / 2, to.center().y() - g.height() / 2),
                           g.size());
            w->setGeometry(to);
        }
    // What still reaches past the panel (a caption and the box after it) widens the window.
    // The title spans the window and follows its width.
    int right = 0;
    for (QWidget* w : controls)
        if (w->objectName() != "title")
            right = std::max(right, w->geometry().right() + 1);
    // The panel's frame ends at W - 9. In a window 376 wide, a box that ends at 386 makes it 19
    // wider.
    const int grow = std::max(0, right - (W - 9));
    if (grow > 0)
        for (QWidget* w : controls) {
            // Scaling a button's centre keeps its relative place: in a window grown from 376 to
            // 395, one 75 wide at 279 moves to 295. Other controls except the title stay where
            // they are.
            QRect g = w->geometry();
            if (w->objectName() == "title")
                g.setWidth(g.width() + grow);
            else if (fixedSize(w))
                // A button keeps its place along the window's width: centred, or at the right.
                g.moveLeft(qRound((g.center().x() + 0.5) * (W + grow) / W) - g.width() / 2);
            w->setGeometry(g);
        }
    W += grow;
    if (W == oldW && H == window->height())
        return;
    // The window's size is fixed, so a plain resize would be held to the old limits; this replaces
    // them.
    window->setFixedSize(W, H);
    if (frame) {
        // No layout manages these boxes, so they are resized by hand with the same margins as in
        // addFramedPanel.
        frame->setGeometry(9, 12, W - 18, H - 24);
        if (QWidget* panel = frame->findChild<QWidget*>("panel"))
            panel->setGeometry(1, 1, W - 20, H - 26);
    }
}

QLabel* addWindowTitle(QWidget* window, const QString& text) {
    auto* title = new QLabel(text, window);
    // fitWindowToFont knows the title by this name: it leaves it out when looking for the
    // rightmost control and widens it with the window.
    title->setObjectName("title");
    title->setAlignment(Qt::AlignCenter);
    title->setFont(designFont("Arial", -16, true));
    QPalette maroon = title->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    title->setPalette(maroon);
    title->setGeometry(10, 14, window->width() - 20, 24);
    return title;
}

// Centres each direction on its own. A window longer than the room starts at the area's edge, so
// its top left corner stays visible: 376 in 1920 starts at 772, but 376 in 300 starts at 0 and not
// at -38. The area's own origin is added, which matters on a second screen.
QPoint placeInArea(const QRect& area, const QSize& window) {
    auto along = [](int start, int room, int length) {
        return length > room ? start : start + (room - length) / 2;
    };
    return {along(area.x(), area.width(), window.width()), along(area.y(), area.height(), window.height())};
}

// Uses the window's present size, so call it after fitWindowToFont. The available area leaves out
// the desktop's own bars where Qt knows of them; without a screen the window is not moved.
void centreOnScreen(QWidget* window) {
    if (QScreen* s = window->screen() ? window->screen() : QGuiApplication::primaryScreen())
        window->move(placeInArea(s->availableGeometry(), window->size()));
}
