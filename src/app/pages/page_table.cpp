/*
 * Holds the fixed list of pages, pairing each page's texts with a pointer to the makePage function
 * for its class. The table creates no page itself; one comes into being when a row's make is
 * called with the form, which the page then keeps by reference. Row order matters beyond the menu,
 * because the overview page's links address pages by their position here.
 */
#include "app/pages/page_table.h"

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
// reference and pointers into it. Initialization of a local static is thread-safe, and later calls
// return the same object.
const std::vector<PageInfo>& pageTable() {
    // Values follow PageInfo's member order. Where wrap is true, introductionBox joins the lines
    // with nothing between them, so each line but the last must end in a blank: "when an ",
    // "application ", "crashes" reads "when an application crashes". The Overview row has wrap
    // false, so its two lines stay separate. Counting from zero, the Memory row is index 2; a row
    // inserted above it would shift it to 3.
    static const std::vector<PageInfo> pages = {
        {"Overview",
         "System Overview",
         {"The System Overview shows you the current status of your system and helps you decide how ",
          "you can improve system performace."},
         false,
         makePage<TOverviewPage>},
        {"CPU",
         "CPU",
         {"From the CPU page you can monitor your computer's CPU usage and assign more CPU time ",
          "to specific applications for maximum performance."},
         true,
         makePage<TCpuPage>},
        {"Memory",
         "Memory",
         {"By carefully monitoring your computer's memory usage and by freeing up RAM before starting ",
          "a demanding application you can easily increase performance and prevent crashes."},
         true,
         makePage<TMemoryPage>},
        {"Internet",
         "Internet",
         {"The Internet page allows you to monitor bandwidth usage and optimize your internet ",
          "connection and browser for maximum bandwidth and speed."},
         true,
         makePage<TInternetPage>},
        {"Disk",
         "Disk",
         {"The Disk page allows you to monitor disk load and to test you disk IO performance, helping ",
          "you solve disk related performance problems."},
         true,
         makePage<TDiskPage>},
        {"Startup",
         "Startup",
         {"By removing unneccessary background tasks and other autostarted applications you can ",
          "often improve startup times considerably."},
         true,
         makePage<TStartupPage>},
        {"Anti-Crash",
         "Anti-Crash",
         {"The Anti-Crash feature helps you recover the control over your computer when an ", "application ",
          "crashes and causes the system to stop responding."},
         true,
         makePage<TAntiCrashPage>},
        {"Popup",
         "Popup Blocker",
         {"The Popup Blocker removes popups while browsing web pages with your web browser and ",
          "adds all blocked popups to the list below."},
         true,
         makePage<TPopupPage>},
        {"Spyware",
         "Spywares and Adwares",
         {"From this page you can detect and remove any spyware programs that might be installed on ",
          "your computer."},
         true,
         makePage<TSpywarePage>},
        {"Security",
         "Security Threats",
         {"From this page you can detect and remove any spyware programs that might be installed on ",
          "your computer."},
         true,
         makePage<TSecurityPage>},
    };
    return pages;
}
