/*
 * Builds the small About window once, in the constructor: a product line, a note when the platform
 * reports no usable keyboard service, and an OK button.
 */
#include "app/about_form.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/platform.h"

TAboutForm::TAboutForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("AboutForm");
    setWindowTitle("About");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(307, 225);
    auto* l = new QVBoxLayout(this);
    pname = new QLabel("Product Name: Velocitrone version 2.04");
    pname->setObjectName("pname");
    l->addWidget(pname);
    // Without an X display (a Wayland session without XWayland, a console) no key can be read.
    if (!platform().keyboard || !platform().keyboard->available()) {
        // The keyboard is asked only here, so the note does not follow later changes.
        auto* note = new QLabel("Quick keys need an X11 desktop; they do nothing in this session.");
        note->setObjectName("quickKeysNote");
        note->setWordWrap(true);
        l->addWidget(note);
    }
    auto* ok = new QPushButton("OK");
    ok->setObjectName("OK");
    l->addStretch();
    l->addWidget(ok);
    // OK only hides the window; runWindows deletes it after the event loop ends.
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
}
