#include "app/main_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "app/drop_down_list.h"
#include "app/globals.h"
#include "app/graph_links.h"
#include "app/options_form.h"
#include "app/own_priority.h"
#include "app/product_icon.h"
#include "app/settings.h"
#include "app/ui_support.h"
#include "platform/platform.h"

namespace {
TMainForm* theMainForm = nullptr;
} // namespace

TMainForm* MainForm() {
    return theMainForm;
}

template <class W> W* TMainForm::designControl(W* w, const char* name) {
    w->setObjectName(name);
    designControls_.push_back(w);
    return w;
}

TMainForm::TMainForm(QWidget* parent) : QWidget(parent) {
    theMainForm = this;
    setObjectName("MainForm");
    setWindowTitle("Velocitrone");
    setWindowIcon(productIcon());
    resize(640, 541);
    buildPages();
    buildTray();
    connectOptimizerButtons();

    InitTimer = new QTimer(this);
    InitTimer->setInterval(100);
    connect(InitTimer, &QTimer::timeout, this, [this] { runGuarded([this] { InitTimerTimer(); }); });
    UpdateTimer = new QTimer(this);
    UpdateTimer->setInterval(500);
    connect(UpdateTimer, &QTimer::timeout, this, [this] { runGuarded([this] { UpdateTimerTimer(); }); });
    TrapTimer = new QTimer(this);
    TrapTimer->setInterval(100);
    connect(TrapTimer, &QTimer::timeout, this, [this] { runGuarded([this] { TrapTimerTimer(); }); });
    InitTimer->start();
    TrapTimer->start();

    // Construction steps that run before the message loop.
    setOwnPriority(IDLE_PRIORITY_CLASS);
    readProductConstants();
    Clock& clock = *platform().clock;
    if (StartArg == "traybar" && clock.GetTickCount() < 600000u)
        recordWindowsStartup();
    setOwnPriority(HIGH_PRIORITY_CLASS);
    if (StartArg == "traybar")
        clock.Sleep(10000);
    loadSpywareStopList();
}

TMainForm::~TMainForm() {
    if (theMainForm == this)
        theMainForm = nullptr;
}

void TMainForm::buildPages() {
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    mExit = new QPushButton("Exit", this);
    mExit->setObjectName("mExit");
    mOptions = new QPushButton("Options", this);
    mOptions->setObjectName("mOptions");
    mAbout = new QPushButton("About", this);
    mAbout->setObjectName("mAbout");
    minimize = new QPushButton("_", this);
    minimize->setObjectName("minimize");
    close = new QPushButton("x", this);
    close->setObjectName("close");
    for (QPushButton* b : {mExit, mOptions, mAbout})
        top->addWidget(b);
    top->addStretch();
    top->addWidget(minimize);
    top->addWidget(close);
    outer->addLayout(top);
    connect(mExit, &QPushButton::clicked, this, [this] { runGuarded([this] { mExitClick(); }); });
    connect(close, &QPushButton::clicked, this, [this] { closeClick(); });
    connect(minimize, &QPushButton::clicked, this, [this] { closeClick(); });

    auto* body = new QHBoxLayout;
    PageMenu = new QListWidget(this);
    PageMenu->setObjectName("PageMenu");
    PageMenu->setFixedWidth(140);
    Pages = new QStackedWidget(this);
    Pages->setObjectName("Pages");
    body->addWidget(PageMenu);
    body->addWidget(Pages, 1);
    outer->addLayout(body, 1);

    const char* titles[] = {"Overview", "CPU",        "Memory", "Internet", "Disk",
                            "Startup",  "Anti-Crash", "Popup",  "Spyware",  "Security"};
    std::vector<QVBoxLayout*> page;
    for (const char* t : titles) {
        PageMenu->addItem(t);
        auto* w = new QWidget(Pages);
        w->setObjectName(QString(t) + "Page");
        auto* l = new QVBoxLayout(w);
        Pages->addWidget(w);
        page.push_back(l);
    }
    connect(PageMenu, &QListWidget::itemClicked, this, [this] { runGuarded([this] { PageMenuClick(); }); });

    // Resource graphs at the top of their pages.
    auto graph = [&page](int p, TLGraph* g) {
        page[size_t(p)]->addWidget(g, 0, Qt::AlignLeft);
        return g;
    };
    const TScale lin = TScale::Linear, sq = TScale::Square;
    cpu_graph = graph(1, newMainGraph("cpu_graph", 137, {192, 80, 0}, lin, 60, true, 80));
    cpu_graph2 = graph(1, newMainGraph("cpu_graph2", 57, {192, 80, 0}, lin, 60, false, 75));
    ram_graph = graph(2, newMainGraph("ram_graph", 97, {0, 176, 128}, lin, 100, true, 75));
    page_graph = graph(2, newMainGraph("page_graph", 81, {128, 176, 0}, lin, 100, true, 90));
    net_graph = graph(3, newMainGraph("net_graph", 137, {0, 80, 192}, lin, 60, false, 0));
    net_graph2 = graph(3, newMainGraph("net_graph2", 57, {0, 80, 192}, lin, 200, false, 0));
    disk_read_graph = graph(4, newMainGraph("disk_read_graph", 89, {143, 143, 143}, sq, 60, false, 0));
    disk_write_graph = graph(4, newMainGraph("disk_write_graph", 89, {95, 95, 95}, sq, 60, false, 0));
    disk_rw_graph = graph(4, newMainGraph("disk_rw_graph", 57, {15, 15, 15}, sq, 200, false, 0));

    auto row = [](QVBoxLayout* l, std::initializer_list<QWidget*> ws) {
        auto* h = new QHBoxLayout;
        for (QWidget* w : ws)
            h->addWidget(w);
        h->addStretch();
        l->addLayout(h);
    };
    auto check = [this](const char* name, const char* caption, bool on) {
        auto* c = designControl(new QCheckBox(caption), name);
        c->setChecked(on);
        return c;
    };
    auto edit = [this](const char* name, const char* text) {
        auto* e = designControl(new QLineEdit(text), name);
        e->setMaximumWidth(120);
        return e;
    };
    auto list = [this](const char* name, QStringList items, bool editable, bool enabled) {
        auto* c = designControl(new DropDownList, name);
        c->addItems(items);
        c->setEditable(editable);
        c->setCurrentIndex(-1);
        c->setEnabled(enabled);
        c->setMinimumWidth(editable ? 220 : 100);
        return c;
    };

    // Controls are made in the order of the settings file.
    QVBoxLayout* cpu = page[1];
    c_pri_system = check("c_pri_system", "Prioritize Windows System Functions when CPU Usages exceeds", true);
    cpu_limit = edit("cpu_limit", "80");
    c_high_app = check("c_high_app", "Assign more CPU resources to", false);
    c_low_app = check("c_low_app", "Always run ", false);
    high_app = list("high_app", {}, true, false);
    low_app = list("low_app", {}, true, false);
    log_scale_cpu = check("log_scale_cpu", "Logarithmic Scale", false);
    row(cpu, {c_pri_system, cpu_limit});
    row(cpu, {c_high_app, high_app});
    row(cpu, {c_low_app, low_app});
    row(cpu, {log_scale_cpu});

    QVBoxLayout* mem = page[2];
    free_ram_auto =
        check("free_ram_auto", "Free RAM Automatically when Physical Memory Usage exceeds", false);
    ram_limit = edit("ram_limit", "75");
    alert_page = check("alert_page", "Alert when Page File Usage exceeds", false);
    page_limit = edit("page_limit", "90");
    ram_qk = edit("ram_qk", "CTRL+SHIFT+M");
    use_ram_qk = check("use_ram_qk", "Enable RAM Recovery Quick Keys", true);
    log_scale_mem = check("log_scale_mem", "Logarithmic Scale", false);
    row(mem, {free_ram_auto, ram_limit});
    row(mem, {alert_page, page_limit});
    set_ram_qk = new QPushButton("Set Quick Keys");
    set_ram_qk->setObjectName("set_ram_qk");
    row(mem, {use_ram_qk, ram_qk, set_ram_qk});
    row(mem, {log_scale_mem});
    FreeRAM = new QPushButton("Free RAM");
    FreeRAM->setObjectName("FreeRAM");
    DeepFreeRam = new QPushButton("Deep RAM Recovery");
    DeepFreeRam->setObjectName("DeepFreeRam");
    row(mem, {FreeRAM, DeepFreeRam});
    for (QPushButton* b : {FreeRAM, DeepFreeRam})
        connect(b, &QPushButton::clicked, this, [this, b] { runGuarded([this, b] { FreeRAMClick(b); }); });

    QVBoxLayout* net = page[3];
    con_speed = edit("con_speed", "");
    con_type = list("con_type", {"Modem", "Cable/DSL", "LAN/Fiber"}, false, true);
    con_speed_unit = list("con_speed_unit", {"Kbps", "Mbps"}, false, true);
    log_scale_net = check("log_scale_net", "Logarithmic Scale", false);
    opt_tcpip = new QPushButton("Optimize Internet Settings");
    opt_tcpip->setObjectName("opt_tcpip");
    opt_http = new QPushButton("Optimize Browser Settings");
    opt_http->setObjectName("opt_http");
    row(net, {new QLabel("Connection Type:"), con_type});
    row(net, {new QLabel("Connection Speed:"), con_speed, con_speed_unit});
    row(net, {opt_tcpip, opt_http});
    row(net, {log_scale_net});

    QVBoxLayout* crash = page[6];
    crash_recovery = check("crash_recovery", "Terminate Suspicious Tasks", true);
    quick_keys = check("quick_keys", "Enable Crash Recovery Quick Keys", true);
    quick = edit("quick", "CTRL+SHIFT+R");
    restart_shell = check("restart_shell", "Restart Windows Shell", false);
    row(crash, {crash_recovery});
    set_qkeys = new QPushButton("Set Quick Keys");
    set_qkeys->setObjectName("set_qkeys");
    run_crash_recovery = new QPushButton("Run Crash Recovery");
    run_crash_recovery->setObjectName("run_crash_recovery");
    row(crash, {quick_keys, quick, set_qkeys});
    row(crash, {restart_shell});
    row(crash, {run_crash_recovery});
    connect(run_crash_recovery, &QPushButton::clicked, this,
            [this] { runGuarded([this] { run_crash_recoveryClick(); }); });
    connect(set_qkeys, &QPushButton::clicked, this, [this] { runGuarded([this] { set_qkeysClick(); }); });
    connect(set_ram_qk, &QPushButton::clicked, this, [this] { runGuarded([this] { set_ram_qkClick(); }); });

    block_pops = check("block_pops", "Enable Popup Blocking", false);
    allow_pops = check("allow_pops", "Allow Selected Popups", false);
    row(page[7], {block_pops});
    row(page[7], {allow_pops});
    det_sec = check("det_sec", "Detect and Remove Security Threats", false);
    ask_sec = check("ask_sec", "Show Popup when Security Threat is Detected", false);
    row(page[9], {det_sec});
    row(page[9], {ask_sec});

    QVBoxLayout* disk = page[4];
    max_r = edit("max_r", "0");
    max_w = edit("max_w", "0");
    max_rw = edit("max_rw", "0");
    log_scale_disk = check("log_scale_disk", "Logarithmic Scale", true);
    row(disk, {new QLabel("Maximum Read Speed:"), max_r, new QLabel("MB/s")});
    row(disk, {new QLabel("Maximum Write Speed:"), max_w, new QLabel("MB/s"), max_rw});
    max_rw->setVisible(false);
    row(disk, {log_scale_disk});

    for (QVBoxLayout* l : page)
        l->addStretch();
    linkGraphs();

    // The rule lists offer the programs that have a window, read when a list opens.
    for (QComboBox* l : {high_app, low_app})
        static_cast<DropDownList*>(l)->onDropDown = [this] { runGuarded([this] { fillProgramLists(); }); };

    // The program-choice boxes switch their lists on and off.
    connect(c_high_app, &QCheckBox::toggled, high_app, &QWidget::setEnabled);
    connect(c_low_app, &QCheckBox::toggled, low_app, &QWidget::setEnabled);
}

void TMainForm::attachOptionsForm(TOptionsForm* f) {
    OptionsForm = f;
    connect(f->load_at_startup, &QCheckBox::toggled, this,
            [this] { runGuarded([this] { UpdateStartupShortcut(); }); });
}

void TMainForm::buildTray() {
    TrayIcon = new QSystemTrayIcon(productIcon(), this);
    TrayIcon->setObjectName("TrayIcon");
    TrayIcon->setToolTip("Velocitrone");
    TrayMenu = new QMenu(this);
    TrayMenu->addAction("Open Velocitrone", this, [this] { showAndRaise(); });
    QAction* exit = TrayMenu->addAction("Exit", this, [this] { runGuarded([this] { mExitClick(); }); });
    exit->setObjectName("Exit1");
    TrayIcon->setContextMenu(TrayMenu);
    connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick)
            showAndRaise();
    });
}

void TMainForm::PageMenuClick() {
    if (isHidden())
        show();
    int i = PageMenu->currentRow();
    if (i < 0)
        return;
    Pages->setCurrentIndex(i);
    letPendingMessagesRun();
    if (i == 0)
        composeOverview();
    else if (i == 5)
        showStartupPage();
}

void TMainForm::showAndRaise() {
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

// The window's own close and minimise buttons only hide it; the program stays in the tray.
void TMainForm::closeClick() {
    hide();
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
    // Settings the program never read are never written over the user's file; "restore"
    // never saves.
    if (StartArg != "restore" && settingsRead_) {
        try {
            SaveSettings(*this);
        } catch (const std::exception& err) {
            if (interactive) {
                showErrorMessage(err.what());
                return false;
            }
            // Nobody is there to answer a message box: the old file stays as it was.
            std::fprintf(stderr, "velocitrone: settings not saved: %s\n", err.what());
        }
    }
    closing_ = true;
    // Nothing the low-priority rule hid stays out of reach after the program ends.
    showHiddenWindows();
    if (TrayIcon)
        TrayIcon->hide();
    hide();
    // exit() leaves every running event loop, a modal box's included, and closes no window,
    // so nothing can refuse the end once it is decided.
    QCoreApplication::exit(0);
    return true;
}

bool TMainForm::trayCanBringBack() const {
    return TrayIcon && TrayIcon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

void TMainForm::closeEvent(QCloseEvent* e) {
    if (closing_) {
        e->accept();
        return;
    }
    // The window manager's close (its button, Alt+F4): to the tray when the tray icon can bring
    // the window back, else the same as Exit, so the program never runs on unseen and unreachable.
    e->ignore();
    if (trayCanBringBack())
        closeClick();
    else
        exitProgram();
}

void TMainForm::changeEvent(QEvent* e) {
    // Minimising from the window manager hides the window too, as the minimise button does.
    if (e->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] {
            // Leave the minimised state first: hiding an iconic window leaves it mapped.
            if (isMinimized()) {
                setWindowState(windowState() & ~Qt::WindowMinimized);
                hide();
            }
        });
    QWidget::changeEvent(e);
}
