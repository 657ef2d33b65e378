/*
 * Fills a read-only text view by appending at the end of its document, and keeps a separate list
 * of the runs that act as links. Each link is held in two forms: a box measured when the run is
 * written, which the mouse handlers search through FindLink, and a text cursor over the run, which
 * the Tab and key handlers follow through stepLink. keyLink_ is an index into that list, so Reset
 * clears both together. Tab stops must be set before writing, since Write puts them on the line it
 * appends to.
 */
#include "controls/htedit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "controls/focus_keys.h"

namespace {

QTextCharFormat charFormat(const ColoredFont& f) {
    QTextCharFormat fmt;
    fmt.setFont(f.font, QTextCharFormat::FontPropertiesAll);
    fmt.setForeground(f.color);
    return fmt;
}

// The height a run's font takes on its line, in pixels.
int pixelHeight(const QFont& font) {
    return font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
}

} // namespace

THTEdit::THTEdit(QWidget* owner) : QTextEdit(owner) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    // Tab moves through the links and on to the next control; a report never takes a tab.
    setTabChangesFocus(true);
    // Moves must arrive with no button held, or the hand cursor would not show over a link.
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);
}

ColoredFont* THTEdit::F(int index) {
    if (index < 1 || index > 6)
        return nullptr;
    auto& slot = fonts_[size_t(index - 1)];
    // Filled on first use; the pointer returned leads into fonts_, so a change made through it
    // alters the preset itself, as setF does.
    if (!slot)
        slot = ColoredFont{QFont(), palette().color(QPalette::Text)};
    return &*slot;
}

void THTEdit::setF(int index, const ColoredFont* font) {
    if (font && index >= 1 && index <= 6)
        *F(index) = *font;
}

void THTEdit::useOverviewFonts() {
    useDialogFonts();
    F(1)->font = designFont("Arial", -16, true);
}

void THTEdit::useDialogFonts() {
    const QColor text = palette().color(QPalette::Text);
    const ColoredFont roles[6] = {
        {designFont("Arial", -13, true), QColor(128, 0, 0)}, // heading, maroon
        {designFont("Arial", -13, true), text},              // emphasised
        {designFont("Arial", -13), text},                    // plain
        // The note's grey is a shade darker than the classic 128 so it keeps 4.5:1 on white.
        {designFont("Arial", -13, false, true), QColor(112, 112, 112)},   // note, grey
        {designFont("Arial", -13, true, false, true), QColor(0, 0, 255)}, // link, blue
        {designFont("Arial", -5), text},                                  // spacer
    };
    for (int i = 0; i < 6; ++i)
        setF(i + 1, &roles[i]);
}

void THTEdit::Write(const QString& text, const ColoredFont& font, const QString& key) {
    // Runs always go to the end, however long the text has grown.
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    // The stops belong to each line (block); a line end starts a block without them.
    if (!tabs_.isEmpty() && c.blockFormat().tabPositions() != tabs_) {
        QTextBlockFormat block = c.blockFormat();
        block.setTabPositions(tabs_);
        c.setBlockFormat(block);
    }
    const int from = c.position();
    c.insertText(text, charFormat(font));
    if (!key.isEmpty()) {
        // After the insert c stands at the end of the run, so its rectangle gives the right edge
        // and the text's width leads back to the left: an end at x 120 with a width of 50 gives a
        // box from 70 to 120.
        QRect at = cursorRect(c).translated(scrollOffset());
        int w = QFontMetrics(font.font).horizontalAdvance(text);
        QTextCursor run(document());
        run.setPosition(from);
        run.setPosition(c.position(), QTextCursor::KeepAnchor);
        // Text written after the link must not become part of it.
        run.setKeepPositionOnInsert(true);
        links_.push_back(
            {at.left() - w, at.top(), at.left(), at.top() + pixelHeight(font.font), key, run, text});
    }
    setTextCursor(c);
    ensureCursorVisible();
}

void THTEdit::Write(const QString& text, int fontIndex, const QString& key) {
    if (ColoredFont* f = F(fontIndex))
        Write(text, ColoredFont(*f), key);
}

void THTEdit::Break(int size) {
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    if (size > 0) {
        // The space and both line ends carry the gap's size, which sets the empty line's height.
        // After "a", Break(5) leaves "a ", an empty line and the start of a new one.
        QTextCharFormat gap = c.charFormat();
        gap.setFontPointSize(size);
        c.insertText(" ", gap);
        c.insertBlock(QTextBlockFormat(), gap);
        c.insertBlock(QTextBlockFormat(), gap);
    } else {
        c.insertBlock();
    }
    setTextCursor(c);
    ensureCursorVisible();
}

void THTEdit::Reset() {
    Clear();
    links_.clear();
    keyLink_ = -1;
}

void THTEdit::Clear() {
    document()->clear();
}

QPoint THTEdit::scrollOffset() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void THTEdit::setTabStops(const std::vector<double>& points) {
    tabs_.clear();
    // Points become pixels: at 96 dpi a stop at 36 points lands at 36 * 96 / 72 = 48.
    for (double pt : points)
        tabs_ << QTextOption::Tab(pt * logicalDpiX() / 72.0, QTextOption::LeftTab);
}

QString THTEdit::FindLink(int x, int y) const {
    const QPoint at = QPoint(x, y) + scrollOffset();
    x = at.x();
    y = at.y();
    for (const Link& l : links_)
        if (l.left < x && x < l.right && l.top < y && y < l.bottom)
            return l.key;
    return {};
}

int THTEdit::lineCount() const {
    const QTextDocument* d = document();
    // A block's length counts its line end, so an empty last block has length 1 and is left out:
    // "a" plus a line end is two blocks but one line.
    return d->blockCount() - (d->lastBlock().length() <= 1 ? 1 : 0);
}

QString THTEdit::line(int index) const {
    if (index < 0 || index >= lineCount())
        return {};
    return document()->findBlockByNumber(index).text();
}

void THTEdit::setLine(int index, const QString& text) {
    if (index < 0 || index >= lineCount())
        return;
    QTextBlock block = document()->findBlockByNumber(index);
    QTextCursor c(block);
    QTextCharFormat fmt = block.charFormat();
    if (block.length() > 1) {
        QTextCursor first(block);
        // A cursor's charFormat() is that of the character before it, so it steps past the first
        // one to read the font there.
        first.movePosition(QTextCursor::NextCharacter);
        fmt = first.charFormat();
    }
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(text, fmt);
}

void THTEdit::deleteLine(int index) {
    if (index < 0 || index >= lineCount())
        return;
    QTextBlock block = document()->findBlockByNumber(index);
    QTextCursor c(document());
    if (block.next().isValid()) {
        // The line with its own line end.
        c.setPosition(block.position());
        c.setPosition(block.next().position(), QTextCursor::KeepAnchor);
    } else if (block.previous().isValid()) {
        // The last line has no line end of its own: take the one before it.
        c.setPosition(block.position() - 1);
        // With lines "a" and "b", the second starts at 2 with length 2, so positions 1 to 3 go:
        // the line end and "b".
        c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    } else {
        c.select(QTextCursor::Document);
    }
    c.removeSelectedText();
}

bool THTEdit::stepLink(bool next) {
    const int n = int(links_.size());
    int i = keyLink_;
    for (int step = 0; step < n; ++step) {
        // From no link, Tab starts at the first and Shift+Tab at the last. With three links, Tab
        // from index 2 gives 3, which ends the search without wrapping round.
        i = next ? (i < 0 ? 0 : i + 1) : (i < 0 ? n - 1 : i - 1);
        if (i < 0 || i >= n)
            break;
        if (links_[size_t(i)].inText()) {
            keyLink_ = i;
            setTextCursor(links_[size_t(i)].run);
            ensureCursorVisible();
            return true;
        }
    }
    keyLink_ = -1;
    QTextCursor c = textCursor();
    c.clearSelection();
    setTextCursor(c);
    return false;
}

bool THTEdit::focusNextPrevChild(bool next) {
    if (hasFocus() && stepLink(next))
        return true;
    return QTextEdit::focusNextPrevChild(next);
}

void THTEdit::focusInEvent(QFocusEvent* e) {
    QTextEdit::focusInEvent(e);
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason) {
        // Tab enters at the first link still in the text, Shift+Tab at the last; focus gained by a
        // click keeps the current link.
        keyLink_ = -1;
        stepLink(e->reason() == Qt::TabFocusReason);
    }
}

void THTEdit::keyPressEvent(QKeyEvent* e) {
    // The text is checked again because lines may have changed since Tab reached the link; if it
    // is gone, the key goes to QTextEdit.
    if (isPressKey(e) && keyLink_ >= 0 && keyLink_ < int(links_.size()) &&
        links_[size_t(keyLink_)].inText()) {
        if (OnLinkClick)
            OnLinkClick(links_[size_t(keyLink_)].key);
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void THTEdit::mouseReleaseEvent(QMouseEvent* e) {
    QTextEdit::mouseReleaseEvent(e);
    if (OnMouseUp)
        OnMouseUp();
}

void THTEdit::mouseMoveEvent(QMouseEvent* e) {
    QPoint p = e->position().toPoint();
    viewport()->setCursor(FindLink(p.x(), p.y()).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    QTextEdit::mouseMoveEvent(e);
}

void THTEdit::mousePressEvent(QMouseEvent* e) {
    QPoint p = e->position().toPoint();
    QString key = FindLink(p.x(), p.y());
    // Returning before QTextEdit sees the press keeps it from moving the text cursor or starting a
    // selection.
    if (!key.isEmpty() && OnLinkClick) {
        OnLinkClick(key);
        return;
    }
    QTextEdit::mousePressEvent(e);
}
