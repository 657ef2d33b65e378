"""The program's window as a screen reader meets it, over AT-SPI (the keyboard alone is
atspi_keys.py's).

Run by tests/x11/accessibility.sh with the program started on an accessibility bus. Each check
prints one line; the last line counts them. Exit status 1 when any failed.
"""
import re
import time

import pyatspi

from atspi_lib import check, finish, find_app, key, named, nodes, press, role, showing, wait

app = wait(find_app, 30)
if not check(app is not None, "the program is on the accessibility bus"):
    finish()
wait(lambda: named(app, "page tab", "Overview", True), 20)

# Every control of every page, by role and name, whether its page is open or not.
expected = {
    "page tab": ["Overview", "CPU", "Memory", "Internet", "Disk", "Startup", "Anti-Crash", "Popup",
                 "Spyware", "Security"],
    "link": ["Exit", "Options", "Update", "Help", "About"],
    "push button": ["Close to the tray", "Minimize", "Set Quick Keys", "Free RAM", "Deep RAM Recovery",
                    "Optimize Internet Settings", "Optimize Browser Settings", "Detect Internet Speed",
                    "Test Disk Performance", "Optimize Startup Settings", "Run Crash Recovery",
                    "Allow Selected Popup", "Clear Allowed List", "Scan System", "Remove Spywares"],
    "chart": ["CPU Usage", "CPU Usage per Minute", "RAM Usage", "Page File Usage", "Network Usage",
              "Network Usage per Minute", "Disk Read Load", "Disk Write Load", "Disk Load per Minute"],
    "check box": ["Logarithmic Scale", "Enable Popup Blocking", "Detect and Remove Security Threats",
                  "Enable Crash Recovery Quick Keys", "Enable RAM Recovery Quick Keys"],
    "tree": ["Recent Startup Times", "Autostarted Applications", "Blocked Popups", "Spywares Found",
             "Security Threats Detected"],
    "text": ["Maximum Read Speed", "Maximum Write Speed", "Connection Speed",
             "Prioritize Desktop and System Tasks when CPU Usage exceeds"],
}
all_nodes = nodes(app)
have = {(role(o), o.name or "") for o in all_nodes}
for r, names in expected.items():
    missing = [n for n in names if (r, n) not in have]
    check(not missing, "every %s is named: missing %s" % (r, missing or "none"))


# No field, list or button without a name (a list box may take it from its label instead).
def labelled(o):
    try:
        return any(rel.getRelationType() == pyatspi.RELATION_LABELLED_BY for rel in o.getRelationSet())
    except Exception:
        return False


def inside_combo(o):
    p = o.parent
    while p is not None:
        if role(p) == "combo box":
            return True
        p = p.parent
    return False


unnamed = [role(o) for o in all_nodes
           if role(o) in ("push button", "link", "page tab", "text", "combo box", "tree", "chart")
           and not (o.name or "").strip() and not labelled(o) and not inside_combo(o)
           and showing(o.parent) is not None]
# Empty read-only labels that a selection fills are text, not fields: leave them out.
unnamed = [r for r in unnamed if r != "text"] + [
    "text" for o in all_nodes if role(o) == "text" and not (o.name or "").strip() and not labelled(o)
    and not inside_combo(o) and o.getState().contains(pyatspi.STATE_EDITABLE)]
check(not unnamed, "no control without a name: %s" % (unnamed or "none"))

# The CPU graph says its newest value and its limit.
cpu = named(app, "chart", "CPU Usage")
desc = cpu.description if cpu else ""
check(re.fullmatch(r"CPU Usage \d{1,3} %, limit 80 %", desc or "") is not None,
      "the CPU graph is described with its value and limit: %r" % desc)
try:
    v = cpu.queryValue()
    check(0 <= v.currentValue <= 100 and v.maximumValue == 100, "the CPU graph's value is in 0..100")
except Exception as e:
    check(False, "the CPU graph has a value: %s" % e)

# A page tab's action opens its page; the page title follows.
check(press(named(app, "page tab", "Spyware")) is not False, "the Spyware tab can be pressed")
check(wait(lambda: named(app, "push button", "Scan System", True), 10) is not None,
      "the Spyware page shows after its tab's press")
tab = named(app, "page tab", "Spyware")
check(tab is not None and tab.getState().contains(pyatspi.STATE_SELECTED), "the Spyware tab is selected")

# Options opens its window through the link's action; its OK closes it, and so does Escape.
press(named(app, "link", "Options"))
ok = wait(lambda: named(app, "push button", "OK", True), 10)
check(ok is not None, "Options opens its window")
if ok:
    fields = [o for w in app if w is not None and showing(w) and named(w, "push button", "OK", True)
              for o in nodes(w, True) if role(o) in ("text", "combo box", "push button", "check box", "radio button")]
    check(fields and not [role(o) for o in fields if not (o.name or "").strip()],
          "every control of the Options window is named: %s" % [(role(o), o.name) for o in fields])
if ok:
    press(ok)
    check(wait(lambda: named(app, "push button", "OK", True) is None, 10), "OK closes the Options window")
press(named(app, "link", "Options"))
if wait(lambda: named(app, "push button", "OK", True), 10):
    time.sleep(0.5)
    key("Escape")
    check(wait(lambda: named(app, "push button", "OK", True) is None, 10), "Escape closes the Options window")

# A long operation's button: the progress dialog shows, its button turns from Cancel to Close
# (the dialog then closes by itself after its closing wait).
press(named(app, "push button", "Scan System"))
captions = set()


def dialog_button():
    # Only the secondary windows are walked, so a poll is quick beside the dialog's short life.
    for w in app:
        if w is None or w.name == "Velocitrone" or not showing(w):
            continue
        for o in nodes(w, True):
            if role(o) == "push button" and o.name in ("Cancel", "Close"):
                captions.add(o.name)
    return "Close" in captions


wait(dialog_button, 60)
check(captions, "Scan System opens the progress dialog")
check("Close" in captions, "the progress dialog's button says Close when done: %s" % captions)
wait(lambda: named(app, "push button", "Close", True) is None, 20)

finish()
