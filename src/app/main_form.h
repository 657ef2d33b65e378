#pragma once
#include <QWidget>
#include <utility>
#include <vector>

#include "app/quick_keys.h"
#include "app/tray_bars.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QStackedWidget;
class QSystemTrayIcon;
class QTimer;
class TAALabel;
class TAboutForm;
class TImageList;
class TImgButton;
class TLGraph;
class TLinkBtn;
class TOptionsForm;
class TSMenu;
class TShadowPanel;
class TStatusForm;
class TTrayInfo;
struct PageBuilder;

// The main window: a borderless framed window with a top menu, a page menu on the left, ten
// pages, and the timers that drive the program.
class TMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The secondary windows, created after this one (the entry point wires them).
    TOptionsForm* OptionsForm = nullptr;
    TAboutForm* AboutForm = nullptr;
    TStatusForm* StatusForm = nullptr;
    TTrayInfo* TrayInfo = nullptr;

    // Controls that carry user choices, in design order; the settings file follows this order.
    const std::vector<QWidget*>& designControls() const { return designControls_; }

    // Registers a control whose state is a user choice; the settings file names it by name.
    template <class W> W* designControl(W* w, const char* name);

    // The frame's buttons, the top menu, the page title, menu and pages.
    TLinkBtn* close = nullptr;
    TLinkBtn* minimize = nullptr;
    TLinkBtn* ontop0 = nullptr;
    TLinkBtn* ontop1 = nullptr;
    TLinkBtn* mExit = nullptr;
    TLinkBtn* mOptions = nullptr;
    TLinkBtn* mUpdate = nullptr;
    TLinkBtn* mHelp = nullptr;
    TLinkBtn* mAbout = nullptr;
    TAALabel* PageTitle = nullptr;
    TShadowPanel* ShadowPanel1 = nullptr;
    TSMenu* PageMenu = nullptr;
    TImageList* MenuIcons = nullptr;
    QStackedWidget* Pages = nullptr;
    TImgButton* opt_tcpip = nullptr;
    TImgButton* opt_http = nullptr;

    // CPU page
    QCheckBox* c_pri_system = nullptr;
    QLineEdit* cpu_limit = nullptr;
    QCheckBox* c_high_app = nullptr;
    QCheckBox* c_low_app = nullptr;
    QComboBox* high_app = nullptr;
    QComboBox* low_app = nullptr;
    QCheckBox* log_scale_cpu = nullptr;
    // Memory page
    QCheckBox* free_ram_auto = nullptr;
    QLineEdit* ram_limit = nullptr;
    QCheckBox* alert_page = nullptr;
    QLineEdit* page_limit = nullptr;
    QLineEdit* ram_qk = nullptr;
    QCheckBox* use_ram_qk = nullptr;
    QCheckBox* log_scale_mem = nullptr;
    TImgButton* FreeRAM = nullptr;
    TImgButton* DeepFreeRam = nullptr;
    // Internet page
    QLineEdit* con_speed = nullptr;
    QComboBox* con_type = nullptr;
    QComboBox* con_speed_unit = nullptr;
    QCheckBox* log_scale_net = nullptr;
    // Anti-Crash page
    QCheckBox* crash_recovery = nullptr;
    QCheckBox* quick_keys = nullptr;
    QLineEdit* quick = nullptr;
    QCheckBox* restart_shell = nullptr;
    TImgButton* run_crash_recovery = nullptr;
    TImgButton* set_qkeys = nullptr;
    TImgButton* set_ram_qk = nullptr;
    // Popup and Security pages
    QCheckBox* block_pops = nullptr;
    QCheckBox* allow_pops = nullptr;
    QCheckBox* det_sec = nullptr;
    QCheckBox* ask_sec = nullptr;
    // Disk page
    QLineEdit* max_r = nullptr;
    QLineEdit* max_w = nullptr;
    QLineEdit* max_rw = nullptr;
    QCheckBox* log_scale_disk = nullptr;

    // Resource graphs: one-second points on the first graph of a page, one-minute points on the
    // second (cpu_graph2, net_graph2) and on disk_rw_graph.
    TLGraph* cpu_graph = nullptr;
    TLGraph* cpu_graph2 = nullptr;
    TLGraph* ram_graph = nullptr;
    TLGraph* page_graph = nullptr;
    TLGraph* net_graph = nullptr;
    TLGraph* net_graph2 = nullptr;
    TLGraph* disk_read_graph = nullptr;
    TLGraph* disk_write_graph = nullptr;
    TLGraph* disk_rw_graph = nullptr;

    QTimer* InitTimer = nullptr;
    QTimer* UpdateTimer = nullptr;
    QTimer* TrapTimer = nullptr;
    QSystemTrayIcon* TrayIcon = nullptr;
    QMenu* TrayMenu = nullptr;
    QAction* ShowDetails = nullptr;
    // What the tray shows now, so a picture is handed over only when it changes.
    TrayBarState TrayBars;

    // Timer events and handlers under their design names.
    void InitTimerTimer();
    void UpdateTimerTimer();
    void TrapTimerTimer();
    void PageMenuClick();
    void closeClick();
    void minimizeClick();
    void ontopClick();
    void mExitClick();
    void mOptionsClick();
    void mUpdateClick();
    void mHelpClick();
    void mAboutClick();
    // The tray menu's "Show Details"/"Hide Details".
    void ShowDetailsClick();
    // Whether the window stays on top of other windows (the toggle's state).
    bool staysOnTop() const;
    // RAM recovery: deep when Sender is DeepFreeRam, normal otherwise (the buttons, the quick key,
    // the overview link, the update cycle's automatic rule).
    void FreeRAMClick(QObject* Sender = nullptr);
    // Crash recovery, from its button and its quick key.
    void run_crash_recoveryClick();
    // Set the quick keys by pressing them: the longest combination held wins.
    void set_qkeysClick();
    void set_ram_qkClick();
    void UpdateStartupShortcut();
    // The process priority rules, on the rule flags of the previous cycle.
    void runPriorityRules();
    // Shows again every window the low-priority rule hid.
    void showHiddenWindows();
    // The programs with a main window, as the choices of high_app and low_app.
    void fillProgramLists();
    // The graphs and their limit boxes and "Logarithmic Scale" boxes follow each other.
    void cpu_graphLimitChange(TLGraph* Sender);
    void ram_graphLimitChange(TLGraph* Sender);
    void page_graphLimitChange(TLGraph* Sender);
    void cpu_limitChange();
    void ram_limitChange();
    void page_limitChange();
    void log_scale_cpuClick();
    void log_scale_memClick();
    void log_scale_netClick();
    void log_scale_diskClick();
    // The Internet page's optimizers (their code is in internet_optimizers.cpp): one run,
    // optimizing or restoring as its marker file says; the captions from the marker files; the
    // restore of every optimizer whose button offers it; the buttons' clicks.
    void opt_tcpipClick();
    void opt_httpClick();
    void showOptimizerCaptions();
    void restoreOptimizedSettings();
    void connectOptimizerButtons();

    // Makes f the options window and connects its choices to this window.
    void attachOptionsForm(TOptionsForm* f);

    // Shows the window and brings the program to the front.
    void showAndRaise();
    // Exit: saves the settings and ends the program. A refused save is shown and the program
    // stays (false).
    bool exitProgram();
    // What the end of the desktop session and SIGTERM/SIGHUP/SIGINT do: save the settings and
    // end. A refused save keeps the old file and the program ends all the same.
    void endSession();
    // Whether settings.dat has been read (or found absent) by the initialisation; until then
    // nothing is saved.
    bool settingsRead() const { return settingsRead_; }

    bool isClosing() const { return closing_; }
    // Whether a long operation has the progress dialog now (runLongOperation, quiet ones too).
    bool operationRunning() const { return operationsRunning_ > 0; }

    // The pages, one unit each under pages/: each builds its controls and wires them.
    void buildOverviewPage(PageBuilder& b);
    void buildCpuPage(PageBuilder& b);
    void buildMemoryPage(PageBuilder& b);
    void buildInternetPage(PageBuilder& b);
    void buildDiskPage(PageBuilder& b);
    void buildStartupPage(PageBuilder& b);
    void buildAntiCrashPage(PageBuilder& b);
    void buildPopupPage(PageBuilder& b);
    void buildSpywarePage(PageBuilder& b);
    void buildSecurityPage(PageBuilder& b);
    // Extra work when a page is chosen.
    void composeOverview();
    void showStartupPage();

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildFrame();
    void buildTopBar();
    void buildPageMenu();
    void buildPages();
    void buildTray();
    void linkGraphs();
    void restoreSequence();
    bool endProgram(bool interactive);
    bool trayCanBringBack() const;
    // Steps whose subsystems connect later; each does nothing until then.
    void readProductConstants();
    void recordWindowsStartup();
    void loadSpywareStopList();
    void updateProbeAndMarkKnown();
    void runRestoreOptimizers();
    void enableDisabledAutostarts();
    void openProcessDatabase();
    void refreshTray();
    void addSecondPoints(const float* points); // CPU, RAM, page, network, disk read, disk write
    void addMinutePoints(const float* points); // CPU, network, disk total
    void forgetGoneProcesses();
    void blockPopups(bool allowSelected);
    void stopListedSpyware();
    void watchSecurityThreats();

    std::vector<QWidget*> designControls_;
    bool optTcpipBusy_ = false;
    bool optHttpBusy_ = false;
    bool closing_ = false;
    bool centred_ = false; // placed in the middle of the screen on its first show
    bool settingsRead_ = false;
    bool ramRecoveryBusy_ = false;
    bool crashRecoveryBusy_ = false;
    bool quickCaptureBusy_ = false;
    // Counted by the long operations themselves, so no operation can forget to say it runs.
    int operationsRunning_ = 0;
    friend class LongOperationMark;
    // The two quick-key combinations as the polls have seen them.
    QuickKeyHold crashKeysHold_;
    QuickKeyHold ramKeysHold_;
    bool ramCaptureBusy_ = false;
    void captureQuickKeys(QLineEdit* edit, bool& busy);
    // The combinations shown before the captures now running, put back when the program ends
    // during one, so "Press Quick Keys..." is never saved as a combination.
    std::vector<std::pair<QLineEdit*, QString>> capturesRunning_;
    void abandonQuickKeyCaptures();
};

TMainForm* MainForm(); // the one main window, or nullptr

template <class W> W* TMainForm::designControl(W* w, const char* name) {
    w->setObjectName(name);
    designControls_.push_back(w);
    return w;
}
