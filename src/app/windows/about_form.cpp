#include "app/windows/about_form.h"

#include <QLabel>
#include <QShowEvent>

#include "app/product.h"
#include "app/product_links.h"
#include "app/windows/window_frame.h"
#include "app/windows/window_look.h"
#include "controls/design_fonts.h"
#include "controls/img_button.h"
#include "controls/link_btn.h"
#include "platform/platform.h"

TAboutForm::TAboutForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName("AboutForm");
    setWindowTitle("About");
    setFixedSize(307, 225);
    installWindowFrame(this);
    addFramedPanel(this);

    addWindowTitle(this, "About");

    auto* logo = new QLabel(this);
    logo->setObjectName("logo");
    logo->setPixmap(QPixmap::fromImage(logoPicture()));
    logo->setGeometry(78, 46, 150, 32);

    pname = new QLabel(this);
    pname->setObjectName("pname");
    pname->setGeometry(24, 90, 260, 18);

    // The maker's site, always the built-in address: links.ini names what the menu opens.
    site = new TLinkBtn(this, "site");
    site->setFont({designFont("MS Sans Serif", -11, false, false, true), QColor(0, 0, 192)});
    site->setFontPoint({designFont("MS Sans Serif", -11, false, false, true), QColor(0, 0, 255)});
    site->setCaption(QString::fromStdString(ToUrl(builtInLinks(productWebHost()).site)));
    site->setCursor(Qt::PointingHandCursor);
    site->setGeometry(8, 110, 280, 18);
    connect(site, &TLinkBtn::OnClick, this, [this] {
        if (platform().shell)
            platform().shell->open(site->Caption().toStdString());
    });

    // Without an X display (a Wayland session without XWayland, a console) no key can be read.
    if (!platform().keyboard || !platform().keyboard->available()) {
        auto* note = new QLabel("Quick keys need an X11 desktop; they do nothing in this session.", this);
        note->setObjectName("quickKeysNote");
        note->setWordWrap(true);
        note->setGeometry(24, 134, 260, 36);
    }

    auto* ok = new TImgButton(this, "OK");
    ok->setCaption("OK");
    styleImgButton(ok);
    ok->setGeometry(116, 182, 75, 23);
    connect(ok, &TImgButton::OnClick, this, &QWidget::hide);
    pressOnEscape(this, ok);
}

void TAboutForm::showEvent(QShowEvent* e) {
    pname->setText(QString("Product Name: ") + ProductName + " version " + ProductVersion);
    if (!shownBefore_) {
        shownBefore_ = true;
        centreOnScreen(this);
    }
    QWidget::showEvent(e);
}
