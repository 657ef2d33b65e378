#include "app/pages/list_header.h"

#include <QCoreApplication>
#include <QPainter>

namespace {
constexpr int PanelHeight = 18;
// The blank left between one caption's room and the next caption.
constexpr qreal CaptionGap = 6;
} // namespace

TListHeader::TListHeader(QWidget* page, const char* name, int width,
                         std::initializer_list<HeaderColumn> columns)
    : QLabel(page) {
    setObjectName(QString::fromUtf8(name));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setFixedSize(width, PanelHeight);
    QStringList all;
    for (const HeaderColumn& c : columns) {
        columns_.push_back({QCoreApplication::translate("Columns", c.caption), c.x});
        all << columns_.back().text;
    }
    // Led by blanks, as a row of column headings is: the list below takes its name from the
    // heading above the panel, not from the panel.
    setText(QStringLiteral("  ") + all.join(QStringLiteral("  ")));
}

QRectF TListHeader::captionRoom(int i) const {
    const QRect inner = contentsRect();
    const qreal left = columns_[size_t(i)].x;
    const qreal right =
        size_t(i) + 1 < columns_.size() ? columns_[size_t(i) + 1].x - CaptionGap : inner.right() + 1;
    return QRectF(left, inner.top(), std::max<qreal>(0, right - left), inner.height());
}

void TListHeader::paintEvent(QPaintEvent* e) {
    // The frame as a label draws it; the captions in the label's font and colour, each at its
    // place and cut at the end of its room. Each follows a blank, as in a row of captions, so a
    // letter that tucks in after a blank (the "A" of "Application") does so here too.
    QFrame::paintEvent(e);
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const qreal blank = QFontMetricsF(font()).horizontalAdvance(QLatin1Char(' '));
    for (int i = 0; i < captionCount(); ++i) {
        const QRectF room = captionRoom(i);
        p.save();
        p.setClipRect(QRect(0, 0, int(room.right()), height()));
        p.drawText(QRectF(room.left() - blank, room.top(), room.width() + 1000, room.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QLatin1Char(' ') + caption(i));
        p.restore();
    }
}

QStringList columnCaptions(std::initializer_list<const char*> captions) {
    QStringList out;
    for (const char* c : captions)
        out << QCoreApplication::translate("Columns", c);
    return out;
}
