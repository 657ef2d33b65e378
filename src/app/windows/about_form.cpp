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
    setWindowTitle(tr("About"));
    // What this desktop keeps from the program, said once here: without an X display or a portal
    // with global shortcuts no key can be read; a Wayland compositor that lists its windows to no
    // other program (or, as KDE Plasma, only to the installed program) shows only the X programs'
    // windows. Each note after the first makes the window taller.
    const bool keysNote = !platform().keyboard || !platform().keyboard->available();
    const bool windowsNote = platform().desktopWindows && !platform().desktopWindows->seesAllWindows();
    const int extra = keysNote && windowsNote ? 48 : 0;
    setFixedSize(307, 225 + extra);
    installWindowFrame(this);
    addFramedPanel(this);

    addWindowTitle(this, tr("About"));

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

    int noteTop = 134;
    auto addNote = [&](const char* name, const QString& text) {
        auto* note = new QLabel(text, this);
        note->setObjectName(name);
        note->setWordWrap(true);
        note->setGeometry(24, noteTop, 260, 44);
        noteTop += 48;
    };
    if (keysNote)
        addNote("quickKeysNote", tr("Quick keys need X11 or a desktop portal with global shortcuts; they do "
                                    "nothing here."));
    // KDE Plasma lists its windows to the installed program but not to a copy run from elsewhere.
    if (windowsNote && platform().desktopWindows->whyUnseen() == UnseenWindows::InstalledOnly)
        addNote("windowsNote", tr("KDE Plasma lists its windows only to the installed Velocitrone: this copy "
                                  "sees only X programs' windows."));
    else if (windowsNote)
        addNote("windowsNote",
                tr("Window features need X11 or a Wayland desktop that lists its windows, such as "
                   "sway."));

    auto* ok = new TImgButton(this, "OK");
    ok->setCaption(tr("OK"));
    styleImgButton(ok);
    ok->setGeometry(116, 182 + extra, 75, 23);
    connect(ok, &TImgButton::OnClick, this, &QWidget::hide);
    pressOnEscape(this, ok);
}

void TAboutForm::showEvent(QShowEvent* e) {
    pname->setText(tr("Product Name: %1 version %2").arg(ProductName, ProductVersion));
    if (!shownBefore_) {
        shownBefore_ = true;
        fitWindowToFont(this);
        centreOnScreen(this);
    }
    QWidget::showEvent(e);
}
