#pragma once
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class TImgButton;

// The options window: start with the session, tray icon and what it shows.
class TOptionsForm : public QWidget {
    Q_OBJECT
public:
    explicit TOptionsForm(QWidget* parent = nullptr);
    const std::vector<QWidget*>& designControls() const { return designControls_; }

    QCheckBox* show_tray = nullptr;
    QCheckBox* load_at_startup = nullptr;
    // "Show Velocitrone Icon"; settings.dat calls it RadioButton1.
    QRadioButton* show_icon = nullptr;
    QRadioButton* draw_tray_stats = nullptr;
    // Serves the loads and remedies to a Prometheus on this machine at the port while the
    // program runs; metrics_note tells why it could not.
    QCheckBox* metrics_serve = nullptr;
    QLineEdit* metrics_port = nullptr;
    QLabel* metrics_note = nullptr;
    TImgButton* cancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    std::vector<QWidget*> designControls_;
    bool shownBefore_ = false;
};
