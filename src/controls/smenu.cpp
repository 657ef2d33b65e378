// The side menu: its properties, the mouse and the drawing into its back buffer.
#include "controls/smenu.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "controls/back_buffer.h"
#include "controls/focus_keys.h"

// Draws a column of equally high rows into a back buffer and tracks two of them: the chosen item
// (itemIndex_, counted from 0, -1 for none) and the highlighted row (hoverRow_, counted from 1, 0
// for none), which mouse and keyboard share. State changes go through Paint, which renders the
// buffer at once and schedules its copy to the screen. Mouse and keyboard choices both end in
// chooseItem, which emits OnClick.
TSMenu::TSMenu(QWidget* owner) : QWidget(owner), color_(palette().color(QPalette::Button)) {
    font_.font = designFont("MS Sans Serif", -11);
    // The back buffer covers every pixel; the hover frame follows the pointer without a button.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

TSMenu::~TSMenu() = default;

void TSMenu::setIcons(TImageList* list) {
    icons_ = list;
    Paint();
}

void TSMenu::setFont(const ColoredFont& f) {
    font_ = f;
    Paint();
}

void TSMenu::setMenuItems(const QStringList& items) {
    items_ = items;
    Paint();
}

void TSMenu::setColor(const QColor& c) {
    color_ = c;
    Paint();
}

void TSMenu::setSelectedColor(const QColor& c) {
    selected_ = c;
    Paint();
}

void TSMenu::setItemHeight(int h) {
    // Height 0 is allowed and switches the rows off: only the background is drawn, and the input
    // methods return before dividing by it.
    itemHeight_ = std::clamp(h, 0, 255);
    Paint();
}

void TSMenu::setItemIndex(int i) {
    // The index is not checked against the number of items, so it may be set before they are.
    // Unlike chooseItem, this does not emit OnClick.
    itemIndex_ = std::clamp(i, -1, 255);
    Paint();
}

void TSMenu::MyMouseMove(int y) {
    if (itemHeight_ == 0)
        return;
    // At height 30, y = 65 gives 65 / 30 + 1 = row 3. The row may lie past the last item;
    // renderBuffer then draws no highlight.
    int row = y / itemHeight_ + 1;
    if (row != hoverRow_) {
        hoverRow_ = row;
        Paint();
    }
}

void TSMenu::MyMouseDown(int y) {
    if (itemHeight_ == 0)
        return;
    chooseItem(y / itemHeight_);
}

void TSMenu::chooseItem(int i) {
    // Choosing the current item again does nothing, so OnClick follows only a change of choice.
    if (itemHeight_ == 0 || i < 0 || i == itemIndex_ || i >= items_.size())
        return;
    itemIndex_ = std::clamp(i, -1, 255);
    Paint();
    // The handler may let pending messages run and so come back here with another press; it
    // reads the menu's choice as it is when it runs.
    if (itemIndex_ >= 0)
        emit OnClick(this);
}

void TSMenu::MouseLeave() {
    // This also drops a row reached by keyboard; a press key then chooses nothing until a row is
    // highlighted again.
    hoverRow_ = 0;
    Paint();
}

void TSMenu::keyPressEvent(QKeyEvent* e) {
    const int n = int(items_.size());
    if (itemHeight_ == 0 || n == 0) {
        QWidget::keyPressEvent(e);
        return;
    }
    int row = hoverRow_;
    switch (e->key()) {
    case Qt::Key_Up:
        // The ends do not wrap. With no row highlighted, both Up and Down lead to row 1.
        row = row > 1 ? row - 1 : 1;
        break;
    case Qt::Key_Down:
        row = row < n ? row + 1 : n;
        break;
    case Qt::Key_Home:
        row = 1;
        break;
    case Qt::Key_End:
        row = n;
        break;
    default:
        if (isPressKey(e) && !e->isAutoRepeat()) {
            if (hoverRow_ > 0)
                chooseItem(hoverRow_ - 1);
            return;
        }
        QWidget::keyPressEvent(e);
        return;
    }
    if (row != hoverRow_) {
        hoverRow_ = row;
        Paint();
        announceKeyboardRow();
    }
}

void TSMenu::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // The keyboard starts at the open page.
    if (hoverRow_ == 0 && !items_.isEmpty()) {
        // Item 2 gives row 3 and no choice (-1) gives row 1; an index past the list gives the last
        // row.
        hoverRow_ = std::clamp(itemIndex_ + 1, 1, int(items_.size()));
        Paint();
    }
    // After the menu's own focus news, which the focus change sends once this returns.
    QTimer::singleShot(0, this, &TSMenu::announceKeyboardRow);
}

void TSMenu::announceKeyboardRow() {
    // The call from focusInEvent arrives later through the event loop, when focus or items may
    // have changed.
    if (!hasFocus() || hoverRow_ < 1 || hoverRow_ > int(items_.size()))
        return;
    QAccessibleEvent e(this, QAccessible::Focus);
    e.setChild(hoverRow_ - 1);
    QAccessible::updateAccessibility(&e);
}

void TSMenu::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    // While the pointer is still over the menu, the highlight stays with it.
    if (!underMouse() && hoverRow_ != 0) {
        hoverRow_ = 0;
        Paint();
    }
}

void TSMenu::Paint() {
    renderBuffer(devicePixelRatioF());
    update();
}

void TSMenu::renderBuffer(qreal dpr) {
    const int W = width(), H = height(), IH = itemHeight_;
    if (!backBufferFits(buffer_, size(), dpr))
        buffer_ = makeBackBuffer(size(), dpr);
    if (buffer_.isNull())
        return;
    QPainter p(&buffer_);
    p.fillRect(QRect(0, 0, W, H), color_);
    if (IH == 0)
        return;
    const int n = int(items_.size());

    // Dotted lines above and below the item under the pointer.
    int h = hoverRow_;
    // Row 3 at height 30 gets its lines at y = 60 and y = 89, the first and last pixel rows of the
    // item.
    if (h > 0 && n >= h) {
        for (int x = 0; x < W; x += 2) {
            p.fillRect(QRect(x, (h - 1) * IH, 1, 1), selected_);
            p.fillRect(QRect(x, h * IH - 1, 1, 1), selected_);
        }
    }
    // Drawn after the dotted lines, so the band covers them when the highlighted item is also the
    // chosen one.
    if (itemIndex_ >= 0)
        p.fillRect(QRect(0, itemIndex_ * IH, W, IH), selected_);

    p.setFont(font_.font);
    p.setPen(font_.color);
    QFontMetrics fm(font_.font);
    const int fh = designFontHeight(font_.font);
    TImageList* icons = icons_.data();
    for (int i = 0; i < n; ++i) {
        const QString& caption = items_[i];
        int x = W / 2 - fm.horizontalAdvance(caption) / 2;
        if (icons && icons->Count() > i) {
            // The icon is centred in a square of the row's height at the left edge: at height 30,
            // a 16-pixel icon starts at x = 15 - 8 = 7.
            int ix = IH / 2 - icons->Width / 2;
            int iy = i * IH + IH / 2 - icons->Height / 2;
            const QImage& icon = icons->images[size_t(i)];
            if (!icon.isNull())
                p.drawImage(QRect(ix, iy, icons->Width, icons->Height), icon);
            // The caption starts right of the icon square instead of being centred, even if this
            // item's image is null.
            x = IH;
        }
        int top = fh / 2 + i * IH + IH / 2 - 2;
        p.drawText(x, top + fm.ascent(), caption);
    }
}

void TSMenu::paintEvent(QPaintEvent*) {
    qreal dpr = devicePixelRatioF();
    // Property changes were already rendered by Paint; only a new size or pixel ratio needs
    // rendering here.
    if (!backBufferFits(buffer_, size(), dpr))
        renderBuffer(dpr);
    QPainter p(this);
    p.drawImage(0, 0, buffer_);
}

namespace {
// Rounding down keeps a fractional position in its own pixel: 29.7 becomes 29, still the first
// item at height 30.
int rowOf(const QMouseEvent* e) {
    return int(std::floor(e->position().y()));
}
} // namespace

void TSMenu::mouseMoveEvent(QMouseEvent* e) {
    MyMouseMove(rowOf(e));
}

void TSMenu::mousePressEvent(QMouseEvent* e) {
    MyMouseDown(rowOf(e));
}

void TSMenu::leaveEvent(QEvent*) {
    MouseLeave();
}
