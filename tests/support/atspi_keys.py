"""The program's window driven by keys alone, with the focus read over AT-SPI: every page opened
from the page menu by Up, Down and Enter, every control of each page reached by Tab in reading
order (the table below) and by Shift+Tab backwards, the Options window opened and closed, and
Free RAM run to its result.

Run by tests/x11/keyboard_only.sh with the program started on an accessibility bus; VT_PID is the
program's process, VT_RAM_BOUND the most memory its recovery may claim (bytes). Each check
prints one line; the last line counts them. Exit status 1 when any failed.
"""
import os
import re

import pyatspi

from atspi_lib import (check, finish, find_app, focused, has_focus, key, named, nodes, role,
                       secondary_windows, selected_text, wait)

PAGES = ["Overview", "CPU", "Memory", "Internet", "Disk", "Startup", "Anti-Crash", "Popup", "Spyware",
         "Security"]
# After a page's own controls Tab goes on through the frame's buttons and the top menu to the
# page menu. The stay-on-top button parked out of sight is never among them.
AROUND = [("push button", "Close to the tray"), ("push button", "Minimize"), ("push button", "Stay on top"),
          ("link", "Exit"), ("link", "Options"), ("link", "Update"), ("link", "Help"), ("link", "About")]
# Each page's controls in the order Tab reaches them: left to right, row by row. A list box is
# named by its chosen item (its label is its "labelled by"); the Overview's report is one stop
# per link, checked apart.
CONTROLS = {
    "CPU": [("check box", "Prioritize Desktop and System Tasks when CPU Usage exceeds"),
            ("text", "Prioritize Desktop and System Tasks when CPU Usage exceeds"),
            ("check box", "Assign more CPU resources to"), ("combo box", "Assign more CPU resources to"),
            ("check box", "Always run "), ("combo box", "Always run"), ("check box", "Logarithmic Scale")],
    "Memory": [("check box", "Free RAM Automatically when Physical Memory Usage exceeds"),
               ("text", "Free RAM Automatically when Physical Memory Usage exceeds"),
               ("check box", "Alert when Page File Usage exceeds"), ("text", "Alert when Page File Usage exceeds"),
               ("check box", "Enable RAM Recovery Quick Keys"), ("text", "Enable RAM Recovery Quick Keys"),
               ("push button", "Set Quick Keys"), ("check box", "Logarithmic Scale"),
               ("push button", "Free RAM"), ("push button", "Deep RAM Recovery")],
    "Internet": [("combo box", "Modem"), ("text", "Connection Speed"), ("combo box", "Kbps"),
                 ("push button", "Detect Internet Speed"), ("push button", "Optimize Internet Settings"),
                 ("push button", "Optimize Browser Settings"), ("check box", "Logarithmic Scale")],
    "Disk": [("text", "Maximum Read Speed"), ("text", "Maximum Write Speed"), ("check box", "Logarithmic Scale"),
             ("push button", "Test Disk Performance")],
    "Startup": [("tree", "Recent Startup Times"), ("tree", "Autostarted Applications"),
                ("push button", "Optimize Startup Settings")],
    "Anti-Crash": [("check box", "Terminate Suspicious Tasks"), ("check box", "Enable Crash Recovery Quick Keys"),
                   ("text", "Enable Crash Recovery Quick Keys"), ("push button", "Set Quick Keys"),
                   ("check box", "Restart Desktop Shell"), ("push button", "Run Crash Recovery")],
    "Popup": [("check box", "Enable Popup Blocking"), ("check box", "Allow Selected Popups"),
              ("tree", "Blocked Popups"), ("push button", "Allow Selected Popup"),
              ("push button", "Clear Allowed List")],
    "Spyware": [("tree", "Spywares Found"), ("push button", "Scan System"), ("push button", "Remove Spywares")],
    "Security": [("check box", "Detect and Remove Security Threats"),
                 ("check box", "Show Popup when Security Threat is Detected"),
                 ("tree", "Security Threats Detected")],
}


# The Options window's controls, the first focused when it opens; Tab passes from one radio
# button of a group to the next control (the arrows choose within it).
OPTIONS = [("check box", "Load Velocitrone at startup"), ("check box", "Show Velocitrone Traybar Icon"),
           ("radio button", "Show Velocitrone Icon"), ("check box", "Serve Metrics for Prometheus on Port"),
           ("text", "Serve Metrics for Prometheus on Port"), ("push button", "OK")]


def stop(o):
    """What a focus stop is: its role and name, and the link selected in a text."""
    if o is None:
        return None
    return (role(o), o.name or "", selected_text(o) if role(o) == "text" else "")


last = None


def press_key(k, seconds=10):
    """Presses k and waits for the focus to move on (or to settle, where it stays put)."""
    global last
    key(k)
    moved = wait(lambda: (lambda s: s if s and s != last else None)(stop(focused(app))), seconds)
    last = moved or stop(focused(app))
    return last


def menu_row():
    """The page tab the keyboard is on while the page menu has the focus."""
    menu = named(app, "page tab list", "Pages", True)
    if menu is None or not has_focus(menu):
        return None
    rows = [t.name for t in menu if t is not None and has_focus(t)]
    return rows[0] if len(rows) == 1 else None


def selected_page():
    menu = named(app, "page tab list", "Pages", True)
    return [t.name for t in menu if t is not None and t.getState().contains(pyatspi.STATE_SELECTED)]


app = wait(find_app, 30)
if not check(app is not None, "the program is on the accessibility bus"):
    finish()
wait(lambda: named(app, "page tab", "Overview", True), 20)
last = wait(lambda: stop(focused(app)), 20)
check(last == ("push button", "Close to the tray", ""), "the window starts with the focus on its first button: %s" % (last,))

# Tab through the frame's buttons and the top menu to the page menu, which starts at the open page.
walk = [press_key("Tab") for _ in range(len(AROUND))]
check([s[:2] for s in walk] == AROUND[1:] + [("page tab list", "Pages")],
      "Tab walks the frame and the top menu to the page menu: %s" % walk)
check(wait(lambda: menu_row() == "Overview", 5), "the page menu's keyboard row is the open page: %s" % menu_row())

for i, page in enumerate(PAGES):
    if i > 0:
        key("Down")
        check(wait(lambda: menu_row() == page, 5), "Down moves the menu's row to %s: %s" % (page, menu_row()))
        key("Return")
        check(wait(lambda: selected_page() == [page], 10), "Enter opens the %s page: %s" % (page, selected_page()))
    stops = []
    for _ in range(40):
        s = press_key("Tab")
        if s is None or s[0] == "page tab list":
            break
        stops.append(s)
    own = stops[:len(stops) - len(AROUND)]
    check([s[:2] for s in stops[len(own):]] == AROUND,
          "after the %s page's controls Tab reaches the frame and the top menu: %s" % (page, stops[len(own):]))
    if page == "Overview":
        links = [s[2] for s in own]
        check(own and all(s[:2] == ("text", "System Overview") for s in own),
              "Tab steps through the System Overview report: %s" % own)
        check(links[:1] == ["Click Here to Detect Connection"] and len(set(links)) == len(links) and all(links),
              "each Tab in the report selects its next link: %s" % links)
    else:
        check([s[:2] for s in own] == CONTROLS[page], "Tab reaches every control of the %s page in order: %s"
              % (page, [s[:2] for s in own]))
    check(wait(lambda: menu_row() == page, 5), "Tab comes back to the page menu at the open page %s" % page)
    # Shift+Tab walks the same stops backwards, round to the page menu again.
    back = [press_key("shift+Tab") for _ in range(len(stops) + 1)]
    # Role and name only: a box's text may change meanwhile (a disk maximum the cycle raised).
    check([b[:2] for b in back] == [s[:2] for s in stops[::-1]] + [("page tab list", "Pages")],
          "Shift+Tab walks the %s page backwards: %s" % (page, back))

# Up walks back to the first page.
for _ in range(len(PAGES) - 1):
    key("Up")
check(wait(lambda: menu_row() == "Overview", 5), "Up moves the menu's row back to Overview: %s" % menu_row())
key("Return")
check(wait(lambda: selected_page() == ["Overview"], 10), "Enter opens the Overview again")

# Options by keys: Shift+Tab back to its link, Enter opens the window, Tab reaches OK, Enter
# closes it; opened again, Escape closes it and the focus is back on the link.
for _ in range(4):
    press_key("shift+Tab")
check(last[:2] == ("link", "Options"), "Shift+Tab goes back to the Options link: %s" % (last,))


def options_window():
    for w in secondary_windows(app):
        if named(w, "push button", "OK", True):
            return w
    return None


key("Return")
win = wait(options_window, 10)
check(win is not None, "Enter on the Options link opens the Options window")
if win is not None:
    last = wait(lambda: (lambda s: s if s and s[:2] == OPTIONS[0] else None)(stop(focused(app))), 10)
    check(last is not None, "the Options window opens with the focus on its first choice")
    inside = [OPTIONS[0]]
    for _ in range(len(OPTIONS) - 1):
        inside.append(press_key("Tab")[:2])
    check(inside == OPTIONS, "Tab reaches every control of the Options window in order: %s" % inside)
    key("Return")
    check(wait(lambda: options_window() is None, 10), "Enter on OK closes the Options window")
    check(wait(lambda: stop(focused(app)) and stop(focused(app))[:2] == ("link", "Options"), 10),
          "the focus is back on the Options link")
    last = stop(focused(app))
    key("Return")
    check(wait(options_window, 10) is not None, "Enter opens the Options window again")
    key("Escape")
    check(wait(lambda: options_window() is None, 10), "Escape closes the Options window")
    check(wait(lambda: stop(focused(app)) and stop(focused(app))[:2] == ("link", "Options"), 10),
          "the focus is back on the Options link")
    last = stop(focused(app))

# Free RAM by keys: to the Memory page, Tab to the button, Space runs it; its dialog shows the
# steps and the result, and Escape (or its own closing wait) closes it.
for _ in range(4):
    press_key("Tab")
check(last[:2] == ("page tab list", "Pages"), "Tab goes on to the page menu: %s" % (last,))
key("Home")
key("Down")
key("Down")
key("Return")
check(wait(lambda: selected_page() == ["Memory"], 10), "Home, Down, Down and Enter open the Memory page")
for _ in range(20):
    if press_key("Tab")[:2] == ("push button", "Free RAM"):
        break
check(last[:2] == ("push button", "Free RAM"), "Tab reaches Free RAM: %s" % (last,))


def peak_rss():
    try:
        with open("/proc/%s/status" % os.environ["VT_PID"]) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1]) * 1024
    except (OSError, KeyError, ValueError):
        pass
    return None


before = peak_rss()
key("space")
seen = {"texts": "", "buttons": set()}


def result_shown():
    for w in secondary_windows(app):
        for o in nodes(w, True):
            if role(o) == "push button" and o.name in ("Cancel", "Close"):
                seen["buttons"].add(o.name)
            try:
                t = o.queryText()
                seen["texts"] += "\n" + t.getText(0, t.characterCount)
            except Exception:
                pass
    return re.search(r"RAM Recovered: \d+ MB", seen["texts"]) and "Close" in seen["buttons"]


check(wait(result_shown, 120), "Free RAM's dialog shows its result and Close: %r, %s"
      % (seen["texts"][-200:], seen["buttons"]))
for step in ("Locking Free Pages", "Releasing All Pages"):
    check(step in seen["texts"], "the dialog lists the step %s" % step)
key("Escape")
check(wait(lambda: not secondary_windows(app), 15), "Escape (or its closing wait) closes the dialog")
after = peak_rss()
bound = int(os.environ.get("VT_RAM_BOUND", "0"))
if before is not None and after is not None and bound:
    grew = after - before
    check(grew >= bound // 4, "the recovery really claimed memory: its peak grew by %d MiB" % (grew >> 20))
    check(grew <= bound + (64 << 20), "the recovery kept within the memory it was shown: %d MiB of %d MiB"
          % (grew >> 20, bound >> 20))
finish()
