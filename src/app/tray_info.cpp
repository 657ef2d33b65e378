#include "app/tray_info.h"

#include <QPlainTextEdit>

#include "controls/design_fonts.h"

TTrayInfo::TTrayInfo(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("TrayInfo");
    setFixedSize(153, 83);
    setStyleSheet("background: black;");
    out = new QPlainTextEdit(this);
    out->setObjectName("out");
    out->setGeometry(1, 1, 151, 81);
    out->setFrameStyle(0);
    out->setEnabled(false);
    // Disabled so it takes no focus, yet its figures must read as clearly as enabled text.
    out->setStyleSheet("QPlainTextEdit { background: white; color: black; }");
    out->setFont(designFont("MS Sans Serif", -11));
    // Five short lines fit as they are; wrapping or scroll bars would only hide the last ones.
    out->setLineWrapMode(QPlainTextEdit::NoWrap);
    out->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    out->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    out->document()->setDocumentMargin(2);
}
