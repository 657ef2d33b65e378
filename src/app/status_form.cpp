/*
 * Builds a fixed-size progress window with a heading, a text box and a Cancel button. A click on
 * Cancel does no more than set cancel_requested; the operation that shows the window has to read
 * that flag itself and stop. showEvent prepares the window for each use: it clears the flag when
 * the program shows it, and centres it the first time.
 */
#include "app/status_form.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>

#include "app/window_frame.h"
#include "app/window_look.h"
#include "controls/design_fonts.h"
#include "controls/htedit.h"
#include "controls/img_button.h"

TStatusForm::TStatusForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName("StatusForm");
    setWindowTitle("Velocitrone");
    setFixedSize(376, 252);
    installWindowFrame(this);
    addFramedPanel(this);

    title = new QLabel("Velocitrone Status", this);
    title->setObjectName("title");
    title->setAlignment(Qt::AlignCenter);
    title->setFont(designFont("Arial", -16, true));
    QPalette maroon = title->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    title->setPalette(maroon);
    title->setGeometry(10, 16, 356, 24);

    info = new THTEdit(this);
    info->setObjectName("info");
    info->useDialogFonts();
    info->setGeometry(22, 38, 332, 172);

    cancel = new TImgButton(this, "cancel");
    cancel->setCaption("Cancel");
    styleImgButton(cancel);
    cancel->setGeometry(279, 213, 75, 23);
    // The window stays open after the click, and the flag stays set until the program next shows
    // the window.
    connect(cancel, &TImgButton::OnClick, this, [this] { cancel_requested = true; });
}

void TStatusForm::setCancelVisible(bool visible) {
    cancel->setVisible(visible);
}

void TStatusForm::showEvent(QShowEvent* e) {
    // A show the window manager makes (restoring from minimised) is not a new operation.
    if (!e->spontaneous())
        cancel_requested = false;
    // Centred once only, so a place the user has dragged the window to survives later shows.
    if (!shownBefore_) {
        shownBefore_ = true;
        // An available area of 1920 x 1040 at the origin has its centre at (959, 519); less the
        // window's own centre (187, 125), the top left corner lands at (772, 394).
        if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
    }
    QWidget::showEvent(e);
}
