// The link button: hover colour, click on the press, icon mask and caption.
#include "controls/link_btn.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "controls/accessible_controls.h"
#include "controls/focus_keys.h"

// Keeps a caption, an icon mask and two coloured fonts, and draws them straight onto the widget at
// each paint. Pointer entry and exit flip the hover flag, from which PaintOn picks one font for
// caption, icon and focus frame. Mouse presses reach OnClick through MyMouseDown, keyboard presses
// through click.
TLinkBtn::TLinkBtn(QWidget* owner, const QString& name) : QWidget(owner), caption_(name) {
    if (!name.isEmpty())
        setObjectName(name);
    font_.font = designFont("MS Sans Serif", -11);
    fontPoint_ = font_;
    setFocusPolicy(Qt::StrongFocus);
}

TLinkBtn::~TLinkBtn() = default;

// Overwrites the hover font too, so a different one must be set with setFontPoint after this call.
void TLinkBtn::setFont(const ColoredFont& f) {
    font_ = f;
    fontPoint_ = f;
    update();
}

void TLinkBtn::setFontPoint(const ColoredFont& f) {
    fontPoint_ = f;
    update();
}

void TLinkBtn::setCaption(const QString& c) {
    caption_ = c;
    announceNameChange(this);
    update();
}

void TLinkBtn::setGlyph(const QImage& g) {
    // PaintOn reads the rows as QRgb, which holds only for a 32-bit format. A null picture stays
    // null and removes the icon.
    glyph_ = g.isNull() ? QImage() : g.convertToFormat(QImage::Format_ARGB32);
    repaint();
}

void TLinkBtn::setIconX(int x) {
    iconX_ = x;
    update();
}

void TLinkBtn::setIconY(int y) {
    iconY_ = y;
    update();
}

void TLinkBtn::MouseEnter() {
    hovered_ = true;
    repaint();
}

void TLinkBtn::MouseLeave() {
    hovered_ = false;
    repaint();
}

void TLinkBtn::MyMouseDown(Qt::MouseButton button) {
    if (button == Qt::LeftButton)
        emit OnClick(this);
}

void TLinkBtn::click() {
    // A direct call does not pass through Qt's event delivery, which holds input back from
    // disabled widgets, so the state is checked here.
    if (isEnabled())
        emit OnClick(this);
}

void TLinkBtn::keyPressEvent(QKeyEvent* e) {
    // Holding the key down fires once; its repeats go to the base class like other keys.
    if (isPressKey(e) && !e->isAutoRepeat()) {
        click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TLinkBtn::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    update();
}

void TLinkBtn::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

void TLinkBtn::PaintOn(QPainter& p) const {
    const ColoredFont& f = hovered_ ? fontPoint_ : font_;
    const int H = height();
    if (!glyph_.isNull()) {
        // The mask's pixels are logical pixels unless the picture says it is denser.
        qreal d = glyph_.devicePixelRatio() > 0 ? glyph_.devicePixelRatio() : 1;
        int gw = int(glyph_.width() / d), gh = int(glyph_.height() / d);
        // The icon's centre stays at iconX_ + 8 whatever its size: with iconX_ 0, a 16-wide mask
        // starts at 0 and a 24-wide one at -4.
        int x0 = iconX_ - gw / 2 + 8, y0 = H / 2 + iconY_ - gh / 2;
        for (int gy = 0; gy < glyph_.height(); ++gy) {
            const QRgb* line = reinterpret_cast<const QRgb*>(glyph_.constScanLine(gy));
            for (int gx = 0; gx < glyph_.width(); ++gx) {
                QRgb v = line[gx];
                if ((v & 0xFFFFFFu) == 0 && qAlpha(v) >= 128)
                    p.fillRect(QRectF(x0 + gx / d, y0 + gy / d, 1 / d, 1 / d), f.color);
            }
        }
    }
    p.setFont(f.font);
    p.setPen(f.color);
    int top = designFontHeight(f.font) * 7 / 10 + H / 2 + 1;
    p.drawText(16, top + QFontMetrics(f.font).ascent(), caption_);
    if (hasFocus()) {
        // The frame starts 2 pixels before the caption and ends 3 after it, cut off at the
        // control's right edge.
        int w = QFontMetrics(f.font).horizontalAdvance(caption_);
        drawFocusFrame(p, QRect(14, 0, std::min(w + 5, width() - 14), H), f.color);
    }
}

void TLinkBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintOn(p);
}

void TLinkBtn::enterEvent(QEnterEvent*) {
    MouseEnter();
}

void TLinkBtn::leaveEvent(QEvent*) {
    MouseLeave();
}

void TLinkBtn::mousePressEvent(QMouseEvent* e) {
    MyMouseDown(e->button());
}
