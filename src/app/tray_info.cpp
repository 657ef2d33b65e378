#include "app/tray_info.h"

#include <QPlainTextEdit>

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
    out->setStyleSheet("background: white;");
}
