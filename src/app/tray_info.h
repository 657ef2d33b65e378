#pragma once
#include <QWidget>

class QPlainTextEdit;

// The small always-on-top window with the tray's figures as text.
class TTrayInfo : public QWidget {
    Q_OBJECT
public:
    explicit TTrayInfo(QWidget* parent = nullptr);
    QPlainTextEdit* out = nullptr;
};
