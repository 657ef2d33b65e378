/*
 * Describes the main window's pages in one ordered table and translates their texts on request. A
 * row holds the menu text, the title, the introduction, whether the introduction wraps, and the
 * function that makes the page. The table stores source texts only; the three functions after it
 * look up the translation at each call, so a later change of language needs no new table.
 */
#include "app/pages/page_table.h"

#include <QCoreApplication>

#include "app/pages/anti_crash_page.h"
#include "app/pages/cpu_page.h"
#include "app/pages/disk_page.h"
#include "app/pages/internet_page.h"
#include "app/pages/memory_page.h"
#include "app/pages/overview_page.h"
#include "app/pages/popup_page.h"
#include "app/pages/security_page.h"
#include "app/pages/spyware_page.h"
#include "app/pages/startup_page.h"

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference and pointers to its rows.
const std::vector<PageInfo>& pageTable() {
    // A row's position is also its index in the page menu and in the stack of pages. The
    // overview's links rely on it with fixed numbers: counting from 0, Memory is 2, Anti-Crash 6
    // and Security 9. A row inserted before Memory would move it to 3, and the link meant for it
    // would open the page now at 2, so those constants must change along with the order here.
    static const std::vector<PageInfo> pages = {
        {QT_TRANSLATE_NOOP("PageMenu", "Overview"), QT_TRANSLATE_NOOP("Pages", "System Overview"),
         QT_TRANSLATE_NOOP(
             "Pages",
             "The System Overview shows you the current status of your system and helps you decide how \n"
             "you can improve system performace."),
         false, makePage<TOverviewPage>},
        {QT_TRANSLATE_NOOP("PageMenu", "CPU"), QT_TRANSLATE_NOOP("Pages", "CPU"),
         QT_TRANSLATE_NOOP(
             "Pages", "From the CPU page you can monitor your computer's CPU usage and assign more CPU time "
                      "to specific applications for maximum performance."),
         true, makePage<TCpuPage>},
        {QT_TRANSLATE_NOOP("PageMenu", "Memory"), QT_TRANSLATE_NOOP("Pages", "Memory"),
         QT_TRANSLATE_NOOP(
             "Pages",
             "By carefully monitoring your computer's memory usage and by freeing up RAM before starting "
             "a demanding application you can easily increase performance and prevent crashes."),
         true, makePage<TMemoryPage>},
        {QT_TRANSLATE_NOOP("PageMenu", "Internet"), QT_TRANSLATE_NOOP("Pages", "Internet"),
         QT_TRANSLATE_NOOP(
             "Pages", "The Internet page allows you to monitor bandwidth usage and optimize your internet "
                      "connection and browser for maximum bandwidth and speed."),
         true, makePage<TInternetPage>},
        {QT_TRANSLATE_NOOP("PageMenu", "Disk"), QT_TRANSLATE_NOOP("Pages", "Disk"),
         QT_TRANSLATE_NOOP(
             "Pages",
             "The Disk page allows you to monitor disk load and to test you disk IO performance, helping "
             "you solve disk related performance problems."),
         true, makePage<TDiskPage>},
        {QT_TRANSLATE_NOOP("PageMenu", "Startup"), QT_TRANSLATE_NOOP("Pages", "Startup"),
         QT_TRANSLATE_NOOP(
             "Pages", "By removing unneccessary background tasks and other autostarted applications you can "
                      "often improve startup times considerably."),
         true, makePage<TStartupPage>},
        {QT_TRANSLATE_NOOP("PageMenu", "Anti-Crash"), QT_TRANSLATE_NOOP("Pages", "Anti-Crash"),
         QT_TRANSLATE_NOOP("Pages",
                           "The Anti-Crash feature helps you recover the control over your computer when an "
                           "application "
                           "crashes and causes the system to stop responding."),
         true, makePage<TAntiCrashPage>},
        {QT_TRANSLATE_NOOP("PageMenu", "Popup"), QT_TRANSLATE_NOOP("Pages", "Popup Blocker"),
         QT_TRANSLATE_NOOP(
             "Pages", "The Popup Blocker removes popups while browsing web pages with your web browser and "
                      "adds all blocked popups to the list below."),
         true, makePage<TPopupPage>},
        {QT_TRANSLATE_NOOP("PageMenu", "Spyware"), QT_TRANSLATE_NOOP("Pages", "Spywares and Adwares"),
         QT_TRANSLATE_NOOP(
             "Pages",
             "From this page you can detect and remove any spyware programs that might be installed on "
             "your computer."),
         true, makePage<TSpywarePage>},
        {QT_TRANSLATE_NOOP("PageMenu", "Security"), QT_TRANSLATE_NOOP("Pages", "Security Threats"),
         QT_TRANSLATE_NOOP(
             "Pages",
             "From this page you can detect and remove any spyware programs that might be installed on "
             "your computer."),
         true, makePage<TSecurityPage>},
    };
    return pages;
}

// The menu texts have a context of their own: a translation there may need to be shorter than the
// page's title to fit the menu.
QString pageMenuText(const PageInfo& info) {
    return QCoreApplication::translate("PageMenu", info.menuText);
}

// The context must be the one the table marks the title with, "Pages"; under another, translate
// would find no entry and return the English text. Title and menu text may differ, as "Popup
// Blocker" and "Popup" do.
QString pageTitle(const PageInfo& info) {
    return QCoreApplication::translate("Pages", info.title);
}

// Line breaks come through only where the text holds them: the System Overview's has a \n and is
// marked as not wrapping, while the others are adjacent literals that the compiler joins into one
// paragraph.
QString pageIntroduction(const PageInfo& info) {
    return QCoreApplication::translate("Pages", info.introduction);
}
