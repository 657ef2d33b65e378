#pragma once
#include <QWidget>

class QLabel;
class TImgButton;
class THTEdit;

// The progress dialog that long operations share: a title, the report of the running operation
// and one button, "Cancel" while the operation runs and "Close" at its end.
class TStatusForm : public QWidget {
    Q_OBJECT
public:
    explicit TStatusForm(QWidget* parent = nullptr);
    void setCancelVisible(bool visible);

    QLabel* title = nullptr;
    THTEdit* info = nullptr;
    TImgButton* cancel = nullptr;
    // Set by the button; cleared each time the dialog is shown.
    bool cancel_requested = false;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool shownBefore_ = false;
};
