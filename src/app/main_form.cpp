#include "app/main_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdio>

#include "app/accessible_names.h"
#include "app/pages/page_builder.h"
#include "app/pages/page_table.h"
#include "app/product.h"
#include "app/product_icon.h"
#include "app/setting_binder.h"
#include "app/tray/tray_info.h"
#include "app/ui_support.h"
#include "app/windows/about_form.h"
#include "app/windows/options_form.h"
#include "app/windows/status_form.h"
#include "app/windows/window_frame.h"
#include "app/windows/window_look.h"
#include "controls/aa_label.h"
#include "controls/image_list.h"
#include "controls/img_button.h"
#include "controls/link_btn.h"
#include "controls/shadow_panel.h"
#include "controls/smenu.h"
#include "platform/app_dir.h"
#include "platform/platform.h"
#include "run/own_priority.h"
#include "run/run_context.h"
#include "watch/watcher.h"

namespace {
TMainForm* theMainForm = nullptr;

// Where things stand in the 640 x 541 client area. The frame margin is 9 pixels left and right,
// 12 at the top and bottom; the panel with its 1-pixel frame fills the rest.
constexpr int ClientW = 640, ClientH = 541;
constexpr int TopBarH = 41, TitleBarH = 42, MenuW = 140;
constexpr int OnTopX = 581, MinimizeX = 594, CloseX = 608, ShownY = 2, HiddenY = -16;

} // namespace

TMainForm* MainForm() {
    return theMainForm;
}

TMainForm::TMainForm(const std::string& startArg, QWidget* parent) : QWidget(parent), startArg_(startArg) {
    theMainForm = this;
    binder_ = std::make_unique<SettingBinder>(settings_);
    setObjectName("MainForm");
    setWindowTitle("Velocitrone");
    setWindowIcon(productIcon());
    setFixedSize(ClientW, ClientH);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    installWindowFrame(this);
    buildFrame();
    buildTopBar();
    buildPageMenu();
    buildPages();
    buildTray();
    // Every field, list and tree is named for screen readers after the caption beside it.
    nameWindowControls(this);

    InitTimer = new QTimer(this);
    // The initialisation runs as soon as the message loop does: the window is shown by it, and
    // any wait before would only delay the first sight of it.
    InitTimer->setInterval(0);
    connect(InitTimer, &QTimer::timeout, this, [this] { runGuarded([this] { InitTimerTimer(); }); });
    UpdateTimer = new QTimer(this);
    UpdateTimer->setInterval(500);
    // Queued: Qt does not fire a timer again while its own handler runs, so a cycle that waits
    // in a message box or a quiet RAM recovery would stop every later one. Run from the event
    // queue, later cycles nest inside it as they should; its latches keep them from repeating it.
    // A cycle queued just before the timer was stopped (an operation starting) does not run.
    connect(
        UpdateTimer, &QTimer::timeout, this,
        [this] {
            if (UpdateTimer->isActive())
                runGuarded([this] { UpdateTimerTimer(); });
        },
        Qt::QueuedConnection);
    TrapTimer = new QTimer(this);
    TrapTimer->setInterval(100);
    connect(TrapTimer, &QTimer::timeout, this, [this] { runGuarded([this] { TrapTimerTick(); }); });
    InitTimer->start();
    TrapTimer->start();

    // Construction steps that run before the message loop.
    setOwnPriority(IDLE_PRIORITY_CLASS);
    readProductConstants();
    Clock& clock = *platform().clock;
    if (startArg_ == "traybar" && clock.GetTickCount() < 600000u)
        recordWindowsStartup();
    setOwnPriority(HIGH_PRIORITY_CLASS);
    if (startArg_ == "traybar")
        clock.Sleep(10000);
    // The spyware stop list of earlier runs; a file that cannot be read leaves it empty.
    run().watcher().loadSpywareStopList();
}

TMainForm::~TMainForm() {
    if (theMainForm == this)
        theMainForm = nullptr;
}

void TMainForm::buildFrame() {
    addFramedPanel(this);

    // The frame's own buttons sit on the margin, as direct children of the window.
    auto frameButton = [this](const char* name, Glyph g, int x, int y) {
        auto* b = new TLinkBtn(this, name);
        styleLinkBtn(b, g);
        b->setCaption(QString());
        b->setIconX(-2);
        b->setGeometry(x, y, 12, 12);
        return b;
    };
    close = frameButton("close", Glyph::Close, CloseX, ShownY);
    minimize = frameButton("minimize", Glyph::Minimize, MinimizeX, ShownY);
    ontop0 = frameButton("ontop0", Glyph::OnTopOff, OnTopX, ShownY);
    ontop1 = frameButton("ontop1", Glyph::OnTopOn, OnTopX, HiddenY);
    // The button parked out of sight is not reached by Tab.
    ontop1->setFocusPolicy(Qt::NoFocus);
    close->setToolTip(tr("Close to the tray"));
    minimize->setToolTip(tr("Minimize"));
    ontop0->setToolTip(tr("Stay on top"));
    ontop1->setToolTip(tr("Stop staying on top"));
    connect(close, &TLinkBtn::OnClick, this, [this] { runGuarded([this] { closeClick(); }); });
    connect(minimize, &TLinkBtn::OnClick, this, [this] { runGuarded([this] { minimizeClick(); }); });
    for (TLinkBtn* b : {ontop0, ontop1})
        connect(b, &TLinkBtn::OnClick, this, [this] { runGuarded([this] { ontopClick(); }); });
}

void TMainForm::buildTopBar() {
    QWidget* panel = findChild<QWidget*>("panel");
    auto* bar = new QWidget(panel);
    bar->setObjectName("topBar");
    bar->setGeometry(0, 0, panel->width(), TopBarH);
    struct Item {
        TLinkBtn** button;
        const char* name;
        const char* caption;
        Glyph glyph;
        int width;
        void (TMainForm::*click)();
    };
    const Item items[] = {
        {&mExit, "mExit", QT_TR_NOOP("Exit"), Glyph::Exit, 56, &TMainForm::mExitClick},
        {&mOptions, "mOptions", QT_TR_NOOP("Options"), Glyph::Options, 74, &TMainForm::mOptionsClick},
        {&mUpdate, "mUpdate", QT_TR_NOOP("Update"), Glyph::Update, 70, &TMainForm::mUpdateClick},
        {&mHelp, "mHelp", QT_TR_NOOP("Help"), Glyph::Help, 56, &TMainForm::mHelpClick},
        {&mAbout, "mAbout", QT_TR_NOOP("About"), Glyph::About, 64, &TMainForm::mAboutClick}};
    int x = 8;
    for (const Item& it : items) {
        auto* b = new TLinkBtn(bar, it.name);
        styleLinkBtn(b, it.glyph);
        const QString caption = tr(it.caption);
        b->setCaption(caption);
        // A longer translation widens its button by what it needs beyond the English word, in the
        // wider of its two fonts, so no caption is cut; the English menu keeps its design widths.
        int more = 0;
        for (const QFont& f : {b->Font().font, b->FontPoint().font}) {
            const QFontMetrics fm(f);
            more = std::max(more, fm.horizontalAdvance(caption) -
                                      fm.horizontalAdvance(QString::fromUtf8(it.caption)));
        }
        const int width = it.width + more;
        b->setGeometry(x, 12, width, 18);
        x += width;
        *it.button = b;
        auto click = it.click;
        connect(b, &TLinkBtn::OnClick, this,
                [this, click] { runGuarded([this, click] { (this->*click)(); }); });
    }
    auto* logo = new QWidget(bar);
    logo->setObjectName("logo");
    QImage picture = logoPicture();
    QSize size = picture.deviceIndependentSize().toSize();
    logo->setGeometry(bar->width() - size.width() - 10, (TopBarH - size.height()) / 2, size.width(),
                      size.height());
    QPalette pal = logo->palette();
    pal.setBrush(QPalette::Window, QBrush(picture));
    logo->setPalette(pal);
    logo->setAutoFillBackground(true);

    QWidget* title = colouredBox(panel, MenuBackColor, QRect(0, TopBarH, panel->width(), TitleBarH));
    title->setObjectName("titleBar");
    PageTitle = new TAALabel(title, "PageTitle");
    PageTitle->setFont({designFont("Arial", -24, true), Qt::white});
    PageTitle->setCaption(pageTitle(pageTable().front()));
    PageTitle->setGeometry(MenuW + 8, 0, title->width() - MenuW - 16, TitleBarH);
}

void TMainForm::buildPageMenu() {
    QWidget* panel = findChild<QWidget*>("panel");
    const int top = TopBarH + TitleBarH;
    QWidget* back = colouredBox(panel, MenuBackColor, QRect(0, top, MenuW, panel->height() - top));
    back->setObjectName("menuBack");
    MenuPanel = new TShadowPanel(back);
    MenuPanel->setObjectName("MenuPanel");
    MenuPanel->setColor(PanelColor);
    MenuPanel->setBorderColor(MenuSelectedColor);
    MenuPanel->setBorderWidth(1);
    MenuPanel->setShadowStrength(20);
    MenuPanel->setShadowWidth(5);
    MenuPanel->setGeometry(6, 6, 128, 327);
    MenuIcons = makePageIcons(this);
    PageMenu = new TSMenu(MenuPanel);
    PageMenu->setObjectName("PageMenu");
    PageMenu->setIcons(MenuIcons);
    PageMenu->setFont({designFont("MS Sans Serif", -11, true), Qt::white});
    PageMenu->setColor(MenuColor);
    PageMenu->setSelectedColor(MenuSelectedColor);
    PageMenu->setItemHeight(32);
    QStringList items;
    for (const PageInfo& p : pageTable())
        items << pageMenuText(p);
    PageMenu->setMenuItems(items);
    PageMenu->setItemIndex(1);
    MenuPanel->AlignClient(PageMenu);
    connect(PageMenu, &TSMenu::OnClick, this, [this] { runGuarded([this] { PageMenuClick(); }); });
}

void TMainForm::buildPages() {
    QWidget* panel = findChild<QWidget*>("panel");
    const int top = TopBarH + TitleBarH;
    // The menu alone switches pages: the stack has no tabs of its own.
    Pages = new QStackedWidget(panel);
    Pages->setObjectName("Pages");
    Pages->setGeometry(MenuW, top, panel->width() - MenuW, panel->height() - top);
    // The pages' controls share the window's 11-pixel sans font, not the desktop's.
    Pages->setFont(designFont("MS Sans Serif", -11));
    for (const PageInfo& info : pageTable()) {
        auto* page = new QWidget(Pages);
        page->setObjectName(QString(info.menuText) + "Page");
        auto* l = new QVBoxLayout(page);
        const int margin = 10;
        l->setContentsMargins(margin, 8, margin, 8);
        l->setSpacing(6);
        l->addWidget(introductionBox(page, info, Pages->width() - 2 * margin));
        auto* column = new QVBoxLayout;
        column->setSpacing(5);
        l->addLayout(column);
        l->addStretch();
        PageBuilder b{*this, page, column};
        pages_.push_back(info.make(*this));
        pages_.back()->build(b);
        Pages->addWidget(page);
    }
}

void TMainForm::bindSetting(QWidget* w, const char* name) {
    binder_->bind(w, name);
}

// The options window's controls show and change this window's settings.
void TMainForm::attachOptionsForm(TOptionsForm* f) {
    OptionsForm = f;
    for (QWidget* w : f->designControls())
        binder_->bind(w, w->objectName().toStdString());
    connect(f->load_at_startup, &QCheckBox::toggled, this,
            [this] { runGuarded([this] { UpdateStartupShortcut(); }); });
}

void TMainForm::buildTray() {
    TrayIcon = new QSystemTrayIcon(productIcon(), this);
    TrayIcon->setObjectName("TrayIcon");
    TrayIcon->setToolTip("Velocitrone");
    TrayMenu = new QMenu(this);
    TrayMenu->addAction(tr("Open Velocitrone"), this, [this] { showAndRaise(); });
    ShowDetails =
        TrayMenu->addAction(tr("Show Details"), this, [this] { runGuarded([this] { ShowDetailsClick(); }); });
    ShowDetails->setObjectName("ShowDetails");
    QAction* exit = TrayMenu->addAction(tr("Exit"), this, [this] { runGuarded([this] { mExitClick(); }); });
    exit->setObjectName("TrayExit");
    TrayIcon->setContextMenu(TrayMenu);
    connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // A StatusNotifierItem host reports a left click as a single trigger and never a double
        // click; there the single click restores.
        if (r == QSystemTrayIcon::DoubleClick ||
            (r == QSystemTrayIcon::Trigger && platform().shell && platform().shell->statusNotifierTray()))
            showAndRaise();
    });
}

void TMainForm::PageMenuClick() {
    // Showing the window runs the page switch from its show event; once is enough.
    if (isHidden()) {
        show();
        return;
    }
    int i = PageMenu->ItemIndex();
    if (i < 0 || i >= int(pageTable().size()))
        return;
    const PageInfo& info = pageTable()[size_t(i)];
    PageTitle->setCaption(pageTitle(info));
    Pages->setCurrentIndex(i);
    letPendingMessagesRun();
    // A click on another page while messages ran has switched again and done that page's work;
    // this page's work is no longer wanted.
    if (PageMenu->ItemIndex() != i)
        return;
    pages_[size_t(i)]->selected();
}

void TMainForm::showEvent(QShowEvent* e) {
    if (!centred_) {
        centred_ = true;
        centreOnScreen(this);
    }
    QWidget::showEvent(e);
    // The frame sets the outline on every show as well.
    runGuarded([this] { PageMenuClick(); });
}

void TMainForm::showAndRaise() {
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

bool TMainForm::trayCanBringBack() const {
    return TrayIcon && TrayIcon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

// The window's own close and minimise buttons hide it to the tray. Without a tray icon that
// could bring it back, close is Exit and minimise leaves it on the taskbar.
void TMainForm::closeClick() {
    if (trayCanBringBack())
        hide();
    else
        exitProgram();
}

void TMainForm::minimizeClick() {
    if (trayCanBringBack())
        hide();
    else
        showMinimized();
}

bool TMainForm::staysOnTop() const {
    return ontop1->y() == ShownY;
}

// Switches staying on top without creating the window anew: the window manager is told through
// the existing window's state, so the window keeps its place and identity.
void TMainForm::ontopClick() {
    update();
    bool onTop = !staysOnTop();
    ontop0->move(OnTopX, onTop ? HiddenY : ShownY);
    ontop1->move(OnTopX, onTop ? ShownY : HiddenY);
    TLinkBtn* shown = onTop ? ontop1 : ontop0;
    TLinkBtn* parked = onTop ? ontop0 : ontop1;
    shown->setFocusPolicy(Qt::StrongFocus);
    if (parked->hasFocus())
        shown->setFocus(Qt::OtherFocusReason);
    parked->setFocusPolicy(Qt::NoFocus);
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    overrideWindowFlags(flags);
    if (QWindow* w = windowHandle())
        w->setFlags(flags);
}

void TMainForm::mOptionsClick() {
    if (OptionsForm)
        OptionsForm->show();
}

void TMainForm::mAboutClick() {
    if (AboutForm)
        AboutForm->show();
}

void TMainForm::mUpdateClick() {
    if (platform().shell)
        platform().shell->open(ToUrl(Links.update));
}

void TMainForm::mHelpClick() {
    // A manual that is not there is not reported, like a missing viewer.
    std::string manual = findDeliveredFile(ManualFile);
    if (platform().shell)
        platform().shell->open(manual.empty() ? run().AppDir + ManualFile : manual);
}

void TMainForm::ShowDetailsClick() {
    if (!TrayInfo)
        return;
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect g = s->geometry();
        // From the primary screen's own corner, which need not be the desktop's origin.
        TrayInfo->move(g.x() + g.width() - TrayInfo->width() - 1,
                       g.y() + g.height() - TrayInfo->height() - 29);
    }
    TrayInfo->setVisible(!TrayInfo->isVisible());
    ShowDetails->setText(TrayInfo->isVisible() ? tr("Hide Details") : tr("Show Details"));
}

void TMainForm::mExitClick() {
    exitProgram();
}

bool TMainForm::exitProgram() {
    return endProgram(true);
}

void TMainForm::endSession() {
    endProgram(false);
}

bool TMainForm::endProgram(bool interactive) {
    if (closing_)
        return true;
    abandonQuickKeyCaptures();
    // Settings the program never read are never written over the user's file; "restore"
    // never saves.
    if (startArg_ != "restore" && settingsRead_) {
        try {
            settings_.save(run().SettingsPath);
        } catch (const std::exception& err) {
            if (interactive) {
                showErrorMessage(err.what());
                return false;
            }
            // Nobody is there to answer a message box: the old file stays as it was.
            std::fprintf(stderr, "velocitrone: %s\n",
                         QCoreApplication::translate("Messages", "settings not saved: %1")
                             .arg(QString::fromUtf8(err.what()))
                             .toUtf8()
                             .constData());
        }
    }
    closing_ = true;
    // Nothing the low-priority rule hid stays out of reach after the program ends.
    run().watcher().showHiddenWindows();
    if (TrayIcon)
        TrayIcon->hide();
    hide();
    // An operation still running sees the end as a cancel; its dialog goes now.
    if (StatusForm)
        StatusForm->hide();
    // exit() leaves every running event loop, a modal box's included, and closes no window,
    // so nothing can refuse the end once it is decided.
    QCoreApplication::exit(0);
    return true;
}

void TMainForm::closeEvent(QCloseEvent* e) {
    if (closing_) {
        e->accept();
        return;
    }
    // The window manager's close (its button, Alt+F4): to the tray when the tray icon can bring
    // the window back, else the same as Exit, so the program never runs on unseen and unreachable.
    e->ignore();
    closeClick();
}

void TMainForm::changeEvent(QEvent* e) {
    // Minimising from the window manager hides the window to the tray too, as the minimise button
    // does; without a tray it stays minimised on the taskbar.
    if (e->type() == QEvent::WindowStateChange && isMinimized() && trayCanBringBack())
        QTimer::singleShot(0, this, [this] {
            // Leave the minimised state first: hiding an iconic window leaves it mapped.
            if (isMinimized() && trayCanBringBack()) {
                setWindowState(windowState() & ~Qt::WindowMinimized);
                hide();
            }
        });
    QWidget::changeEvent(e);
}
