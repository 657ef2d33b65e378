#include "app/tray/tray_info.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QtMath>

#include "controls/design_fonts.h"

namespace {
constexpr int Border = 1; // the black frame around the text
} // namespace

TTrayInfo::TTrayInfo(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("TrayInfo");
    // The name a screen reader gives the window.
    setWindowTitle(QCoreApplication::translate("Tray", "Velocitrone"));
    setFixedSize(DesignWidth, DesignHeight);
    setStyleSheet("background: black;");
    out = new QPlainTextEdit(this);
    out->setObjectName("out");
    out->setGeometry(Border, Border, DesignWidth - 2 * Border, DesignHeight - 2 * Border);
    out->setFrameStyle(0);
    // It takes no focus and no selection, but stays enabled: a screen reader would call a
    // disabled box's figures unavailable.
    out->setReadOnly(true);
    out->setFocusPolicy(Qt::NoFocus);
    out->setTextInteractionFlags(Qt::NoTextInteraction);
    out->viewport()->setCursor(Qt::ArrowCursor);
    out->setStyleSheet("QPlainTextEdit { background: white; color: black; }");
    out->setFont(designFont("MS Sans Serif", -11));
    // The window grows to its lines instead: wrapping or scroll bars would only hide the last ones.
    out->setLineWrapMode(QPlainTextEdit::NoWrap);
    out->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    out->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    out->document()->setDocumentMargin(2);
    connect(out, &QPlainTextEdit::textChanged, this, &TTrayInfo::fitToText);
}

void TTrayInfo::setLines(const QString& text) {
    if (text == lines_)
        return;
    lines_ = text;
    linesShown_ = false;
    if (isVisible())
        showLines();
}

void TTrayInfo::showEvent(QShowEvent* e) {
    // Before the window is drawn, so it never shows old figures.
    showLines();
    QWidget::showEvent(e);
}

void TTrayInfo::showLines() {
    if (linesShown_)
        return;
    linesShown_ = true;
    if (out->toPlainText() != lines_)
        out->setPlainText(lines_);
}

void TTrayInfo::fitToText() {
    const QFontMetricsF fm(out->font());
    qreal widest = 0;
    int lines = 0;
    for (QTextBlock b = out->document()->begin(); b.isValid(); b = b.next(), ++lines)
        widest = qMax(widest, fm.horizontalAdvance(b.text()));
    // The plain text box keeps its document margin on each side and one more pixel of its own
    // left of the text; the cursor's width is reserved at the end of each line.
    const qreal margin = 2 * out->document()->documentMargin();
    const int textW = qCeil(widest + margin) + 2 * out->cursorWidth() + 1;
    const int textH = qCeil(lines * fm.lineSpacing() + margin) + 1;
    const QSize size(qMax(DesignWidth, textW + 2 * Border), qMax(DesignHeight, textH + 2 * Border));
    if (size == this->size())
        return;
    const QPoint bottomRight = geometry().bottomRight();
    setFixedSize(size);
    out->setGeometry(Border, Border, size.width() - 2 * Border, size.height() - 2 * Border);
    move(bottomRight - QPoint(size.width() - 1, size.height() - 1));
}
