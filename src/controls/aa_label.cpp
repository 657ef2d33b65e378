// The anti-aliased label.
#include "controls/aa_label.h"

#include <QFontMetrics>
#include <QPainter>

#include "controls/accessible_controls.h"

TAALabel::TAALabel(QWidget* owner, const QString& name) : QWidget(owner), caption_(name) {
    if (!name.isEmpty())
        setObjectName(name);
    font_.font = designFont("MS Sans Serif", -11);
}

TAALabel::~TAALabel() = default;

void TAALabel::setFont(const ColoredFont& f) {
    font_ = f;
    update();
}

void TAALabel::setCaption(const QString& c) {
    caption_ = c;
    // Comes after the new caption is stored, since a reader may ask for the name as soon as it is
    // told.
    announceNameChange(this);
    update();
}

void TAALabel::setAlignment(TAlignment a) {
    alignment_ = a;
    update();
}

QFont TAALabel::drawingFont() const {
    QFont f = font_.font;
    // Reduces the weight to two steps: anything QFont does not count as bold is drawn as normal.
    f.setWeight(font_.font.bold() ? QFont::Bold : QFont::Normal);
    f.setStrikeOut(false);
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::PreferAntialias));
    return f;
}

QPoint TAALabel::captionOrigin() const {
    QFont f = drawingFont();
    int tw = QFontMetrics(f).horizontalAdvance(caption_);
    int W = width(), x = 1;
    // With a width of 100 and a caption 40 wide, x is 59 for right, 30 for centre and 1 for left.
    // A caption wider than the control gets a negative x when right-aligned and loses its start.
    if (alignment_ == taRightJustify)
        x = W - tw - 1;
    else if (alignment_ == taCenter)
        x = W / 2 - tw / 2;
    return {x, designFontHeight(font_.font) * 7 / 10 + height() / 2 + 1};
}

void TAALabel::PaintOn(QPainter& p) const {
    QFont f = drawingFont();
    // The painter may belong to a caller, so its font, pen and hints are put back afterwards.
    p.save();
    p.setFont(f);
    p.setPen(font_.color);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    QPoint o = captionOrigin();
    // drawText takes the baseline, while captionOrigin gives the top of the line; the ascent
    // bridges the two.
    p.drawText(o.x(), o.y() + QFontMetrics(f).ascent(), caption_);
    p.restore();
}

void TAALabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintOn(p);
}
