/*
 * Declares a progress window whose text, heading and cancel flag are open to the operation that
 * uses it.
 */
#pragma once
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The progress dialog that long operations share.
class TStatusForm : public QWidget {
    Q_OBJECT
public:
    explicit TStatusForm(QWidget* parent = nullptr);
    void setCancelVisible(bool visible);

    QLabel* title = nullptr;
    QPlainTextEdit* info = nullptr;
    QPushButton* cancel = nullptr;
    bool cancel_requested = false;
};
