/*
 * Builds the options window at fixed coordinates and names its controls after their settings. The
 * constructor also gathers the named controls into one list, which is how code outside the class
 * reaches them for binding, and gives them the states the settings table holds as design values.
 * Text widths are measured only at the first show, when the window is widened or scaled to its
 * font and then centred. Nothing here reads or saves the user's own values.
 */
#include "app/windows/options_form.h"

#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShowEvent>

#include "app/windows/window_frame.h"
#include "app/windows/window_look.h"
#include "controls/accessible_controls.h"
#include "controls/design_fonts.h"
#include "controls/img_button.h"
#include "settings/setting_table.h"

TOptionsForm::TOptionsForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName("OptionsForm");
    setWindowTitle(tr("Velocitrone Options"));
    // The size must be set before the panel and the title are added, since both take their widths
    // from it: 358 for the panel's frame and 356 for the title.
    setFixedSize(376, 252);
    installWindowFrame(this);
    addFramedPanel(this);

    addWindowTitle(this, tr("Velocitrone Options"));

    load_at_startup = new QCheckBox(tr("Load Velocitrone at startup"), this);
    show_tray = new QCheckBox(tr("Show Velocitrone Traybar Icon"), this);
    // Both radio buttons have the window as parent, so Qt makes them exclusive: checking one
    // clears the other.
    show_icon = new QRadioButton(tr("Show Velocitrone Icon"), this);
    draw_tray_stats = new QRadioButton(tr("Show Resource Usage Bars"), this);
    load_at_startup->setGeometry(32, 56, 320, 22);
    show_tray->setGeometry(32, 86, 320, 22);
    show_icon->setGeometry(52, 114, 300, 22);
    draw_tray_stats->setGeometry(52, 140, 300, 22);
    metrics_serve = new QCheckBox(tr("Serve Metrics for Prometheus on Port"), this);
    metrics_serve->setGeometry(32, 168, 240, 22);
    metrics_port = new QLineEdit(QString::fromUtf8(designText(setting::metrics_port)), this);
    metrics_port->setGeometry(276, 168, 60, 22);
    // Five characters are enough for the highest port, 65535.
    metrics_port->setMaxLength(5);
    // The port box is named for screen readers after the check box before it.
    nameRowFields({metrics_serve, metrics_port});
    // Created empty; while it is, fitWindowToFont treats it as fitting.
    metrics_note = new QLabel(this);
    metrics_note->setObjectName("metrics_note");
    metrics_note->setGeometry(32, 190, 320, 18);
    // Each control is named after its setting, which binds it.
    const std::pair<QAbstractButton*, FlagKey> flags[] = {{show_tray, setting::show_tray},
                                                          {load_at_startup, setting::load_at_startup},
                                                          {show_icon, setting::RadioButton1},
                                                          {draw_tray_stats, setting::draw_tray_stats},
                                                          {metrics_serve, setting::metrics_serve}};
    for (auto [b, key] : flags) {
        b->setObjectName(key.name);
        designControls_.push_back(b);
    }
    // The port is a text and not a flag, so it is named and listed apart from the loop.
    metrics_port->setObjectName(setting::metrics_port.name);
    designControls_.push_back(metrics_port);
    // The design state, as the settings table gives it.
    for (auto [b, key] : flags)
        if (designFlag(key))
            b->setChecked(true);

    cancel = new TImgButton(this, "cancel");
    cancel->setCaption(tr("OK"));
    styleImgButton(cancel);
    cancel->setGeometry(279, 213, 75, 23);
    // Hiding keeps the window and the state of its controls for the next show.
    connect(cancel, &TImgButton::OnClick, this, &QWidget::hide);
    pressOnEscape(this, cancel);
}

// The order matters at the first show: the check box gets its real width, then fitWindowToFont
// reads the resulting positions, and centring comes last because the size may have changed. At the
// minimum width of 240 the port box lands at 32 + 240 + 4 = 276, where the constructor put it.
void TOptionsForm::showEvent(QShowEvent* e) {
    if (!shownBefore_) {
        shownBefore_ = true;
        // The caption as wide as its text in the font it was given (a fixed width clipped its
        // last letters), the port box right after it.
        metrics_serve->ensurePolished();
        const int serveWidth = std::max(240, metrics_serve->sizeHint().width());
        metrics_serve->setGeometry(32, 168, serveWidth, 22);
        metrics_port->move(32 + serveWidth + 4, 168);
        fitWindowToFont(this);
        centreOnScreen(this);
    }
    QWidget::showEvent(e);
}
