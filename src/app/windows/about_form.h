#pragma once
#include <QWidget>

class QLabel;
class TLinkBtn;

// The about window: the product's name and version and a link to the maker's site.
class TAboutForm : public QWidget {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    QLabel* pname = nullptr;
    TLinkBtn* site = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool shownBefore_ = false;
};
