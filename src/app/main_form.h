#pragma once
#include <QWidget>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/pages/page.h"
#include "app/product_links.h"
#include "app/quick_keys.h"
#include "app/tray/tray_bars.h"
#include "cycle/update_cycle.h"
#include "metrics/window_metrics.h"
#include "settings/settings.h"
#include "startup/startup_loader.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSocketNotifier;
class QStackedWidget;
class QSystemTrayIcon;
class QTimer;
class SettingBinder;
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
class TMainForm : public QWidget, private CycleWindow {
    Q_OBJECT
public:
    // startArg: the first command-line argument ("traybar", "restore"), or empty.
    explicit TMainForm(const std::string& startArg = "", QWidget* parent = nullptr);
    ~TMainForm() override;

    const std::string& startArg() const { return startArg_; }
    // The update cycle the timer drives, with the smoothed loads.
    UpdateCycle& cycle() { return cycle_; }
    // The metrics endpoint of the Options window's choice, fed after every cycle.
    const WindowMetrics& metrics() const { return metrics_; }
    // The user's choices, read from settings.dat by the initialisation; the controls that show
    // them are bound to them.
    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }

    // The secondary windows, created after this one (the entry point wires them).
    TOptionsForm* OptionsForm = nullptr;
    TAboutForm* AboutForm = nullptr;
    TStatusForm* StatusForm = nullptr;
    TTrayInfo* TrayInfo = nullptr;

    // Controls that carry user choices, in design order.
    const std::vector<QWidget*>& designControls() const { return designControls_; }

    // Registers a control whose state is a user choice and binds it to the setting of its name.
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
    TShadowPanel* MenuPanel = nullptr; // the page menu's shadowed panel
    TSMenu* PageMenu = nullptr;
    TImageList* MenuIcons = nullptr;
    QStackedWidget* Pages = nullptr;

    // The pages in menu order, each with its controls (see pages/page_table.cpp).
    const std::vector<std::unique_ptr<TPage>>& pages() const { return pages_; }
    // The page of class P.
    template <class P> P& page() const;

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
    // What TrapTimer runs: the poll, and then, with a keyboard that tells of key events and no
    // key down, no further poll until a key event comes.
    void TrapTimerTick();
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
    // Set the quick keys by pressing them: the longest combination held wins.
    void set_qkeysClick();
    void set_ram_qkClick();
    void UpdateStartupShortcut();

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
    void restoreSequence();
    bool endProgram(bool interactive);
    bool trayCanBringBack() const;
    // Steps whose subsystems connect later; each does nothing until then.
    void readProductConstants();
    void recordWindowsStartup();
    void runRestoreOptimizers();
    void enableDisabledAutostarts();
    void openProcessDatabase();
    // What the window does for the update cycle.
    CycleChoices readChoices() override;
    void letMessagesRun() override;
    void showRequested() override;
    void refreshTray(const CycleChoices& choices) override;
    void showDiskMaxima(const std::array<std::string, 3>& shown) override;
    void addSecondPoints(const SecondPoints& points) override;
    void addMinutePoints(const MinutePoints& points) override;
    void recoverRamAutomatically() override;
    void warnPageFile(const std::string& warning) override;
    void showBlockedPopups() override;
    ThreatView& threatView() override;
    void serveMetrics();

    const std::string startArg_;
    // The web addresses: built in on the web host, or replaced by links.ini at the start.
    ProductLinks Links = builtInLinks(productWebHost());
    UpdateCycle cycle_{*this};
    WindowMetrics metrics_;
    // The shortcuts the desktop starts at log-on, the program's own among them.
    StartupLoader StartupList;

    // The settings before their binder, which they outlive.
    Settings settings_;
    std::unique_ptr<SettingBinder> binder_;
    void bindSetting(QWidget* w, const char* name);
    std::vector<QWidget*> designControls_;
    std::vector<std::unique_ptr<TPage>> pages_;
    bool closing_ = false;
    bool centred_ = false; // placed in the middle of the screen on its first show
    bool settingsRead_ = false;
    bool ramRecoveryBusy_ = false;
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
    // Key events wake the quick keys: a poll at once, then the timer's polls while a key is down.
    QSocketNotifier* keyEvents_ = nullptr;
    void keyEventsArrived();
    // Whether each combination is on (checked, and at least 4 characters long), and either.
    bool crashKeysOn() const;
    bool ramKeysOn() const;
    bool quickKeysWanted() const;
    void followKeyEvents();
};

TMainForm* MainForm(); // the one main window, or nullptr

template <class P> P& TMainForm::page() const {
    for (const auto& p : pages_)
        if (auto* found = dynamic_cast<P*>(p.get()))
            return *found;
    throw std::logic_error("the main window has no such page");
}

template <class W> W* TMainForm::designControl(W* w, const char* name) {
    w->setObjectName(name);
    designControls_.push_back(w);
    bindSetting(w, name);
    return w;
}
