#include "app/windows/status_form.h"

#include <QLabel>
#include <QShowEvent>

#include "app/windows/window_frame.h"
#include "app/windows/window_look.h"
#include "controls/design_fonts.h"
#include "controls/htedit.h"
#include "controls/img_button.h"

TStatusForm::TStatusForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName("StatusForm");
    setWindowTitle("Velocitrone");
    setFixedSize(376, 252);
    installWindowFrame(this);
    addFramedPanel(this);

    title = addWindowTitle(this, tr("Velocitrone Status"));

    info = new THTEdit(this);
    info->setObjectName("info");
    info->useDialogFonts();
    info->setGeometry(22, 40, 332, 172);
    // A screen reader names the report after the running operation's title above it.
    title->setBuddy(info);

    cancel = new TImgButton(this, "cancel");
    cancel->setCaption(tr("Cancel"));
    styleImgButton(cancel);
    // Narrower than the other windows' buttons: "Cancel" and "Close" fit it with room to spare.
    cancel->setFixedSize(65, 23);
    cancel->move(289, 214);
    connect(cancel, &TImgButton::OnClick, this, [this] { cancel_requested = true; });
    pressOnEscape(this, cancel);
}

// Hides or shows the button only; a request already made stays in cancel_requested.
void TStatusForm::setCancelVisible(bool visible) {
    cancel->setVisible(visible);
}

void TStatusForm::showEvent(QShowEvent* e) {
    // A show the window manager makes (restoring from minimised) is not a new operation.
    if (!e->spontaneous())
        cancel_requested = false;
    // Runs for the first show only, so the dialog reappears where the user left it.
    if (!shownBefore_) {
        shownBefore_ = true;
        centreOnScreen(this);
    }
    QWidget::showEvent(e);
}
