// The picture button: sliced face, hover font, pressed face while the left button is held.
#include "controls/img_button.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "controls/accessible_controls.h"
#include "controls/focus_keys.h"

TImgButton::TImgButton(QWidget* owner, const QString& name) : QWidget(owner), caption_(name) {
    if (!name.isEmpty())
        setObjectName(name);
    font_.font = designFont("MS Sans Serif", -11);
    fontPoint_ = font_;
    // Reached by Tab and pressed with Space or Enter, as every push button is.
    setFocusPolicy(Qt::StrongFocus);
}

TImgButton::~TImgButton() = default;

void TImgButton::setFont(const ColoredFont& f) {
    font_ = f;
    fontPoint_ = f;
    repaint();
}

void TImgButton::setFontPoint(const ColoredFont& f) {
    fontPoint_ = f;
    repaint();
}

void TImgButton::setGlyph1(const QImage& g) {
    glyph1_ = g;
    if (!g.isNull())
        resize(width(), int(g.deviceIndependentSize().height()));
    repaint();
}

void TImgButton::setGlyph2(const QImage& g) {
    glyph2_ = g;
    repaint();
}

void TImgButton::setCaption(const QString& c) {
    caption_ = c;
    announceNameChange(this);
    repaint();
}

void TImgButton::MouseEnter() {
    hovered_ = true;
    repaint();
}

void TImgButton::MouseLeave() {
    hovered_ = false;
    repaint();
}

void TImgButton::MyMouseDown(Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return;
    pressed_ = true;
    // Drawn now, before the handler runs.
    repaint();
    emit OnClick(this);
}

void TImgButton::MyMouseUp(Qt::MouseButton button) {
    if (button != Qt::LeftButton)
        return;
    pressed_ = false;
    repaint();
}

void TImgButton::click() {
    if (!isEnabled())
        return;
    QPointer<TImgButton> self(this);
    pressed_ = true;
    repaint();
    emit OnClick(this);
    // The handler may have closed the window, or deleted the button with it.
    if (!self)
        return;
    pressed_ = false;
    repaint();
}

void TImgButton::keyPressEvent(QKeyEvent* e) {
    if (isPressKey(e) && !e->isAutoRepeat()) {
        click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void TImgButton::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    update();
}

void TImgButton::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

void TImgButton::PaintOn(QPainter& p) const {
    const int W = width(), H = height();
    const QImage& face = pressed_ ? glyph2_ : glyph1_;
    if (!face.isNull()) {
        // Slices are taken in logical columns; a denser face gives more pixels per column.
        qreal d = face.devicePixelRatio() > 0 ? face.devicePixelRatio() : 1;
        qreal fh = face.height();
        QRectF cap(0, 0, 8 * d, fh);
        QRectF column(7 * d, 0, 1, fh); // one pixel column, so the middle is even
        p.drawImage(QRectF(0, 0, 8, H), face, cap);
        QImage mirrored = face.copy(cap.toRect()).mirrored(true, false);
        p.drawImage(QRectF(W - 8, 0, 8, H), mirrored, QRectF(0, 0, mirrored.width(), mirrored.height()));
        if (W - 16 > 0)
            p.drawImage(QRectF(8, 0, W - 16, H), face, column);
    }
    const ColoredFont& f = hovered_ ? fontPoint_ : font_;
    p.setFont(f.font);
    p.setPen(f.color);
    QFontMetrics fm(f.font);
    int x = W / 2 - fm.horizontalAdvance(caption_) / 2;
    int top = designFontHeight(font_.font) / 2 + H / 2 - 2;
    p.drawText(x, top + fm.ascent(), caption_);
    if (hasFocus())
        drawFocusFrame(p, QRect(3, 3, W - 6, H - 6), f.color);
}

void TImgButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintOn(p);
}

void TImgButton::enterEvent(QEnterEvent*) {
    MouseEnter();
}

void TImgButton::leaveEvent(QEvent*) {
    MouseLeave();
}

void TImgButton::mousePressEvent(QMouseEvent* e) {
    MyMouseDown(e->button());
}

void TImgButton::mouseReleaseEvent(QMouseEvent* e) {
    MyMouseUp(e->button());
}

// A click that hides the button's window (OK, Close) takes the release away with it: the button
// must not show up pressed, or hovered, the next time.
void TImgButton::hideEvent(QHideEvent*) {
    pressed_ = false;
    hovered_ = false;
}
