"""What the window tests over AT-SPI share: checks that count, deadlines, and the walk of the
program's accessibility tree. Imported by the scripts beside it."""
import subprocess
import sys
import time

import pyatspi

counts = {"passed": 0, "failed": 0}


def check(ok, what):
    counts["passed" if ok else "failed"] += 1
    print(("ok  " if ok else "FAIL ") + what, flush=True)
    return ok


def finish():
    print("%d passed, %d failed" % (counts["passed"], counts["failed"]))
    sys.exit(1 if counts["failed"] else 0)


def wait(cond, seconds):
    """cond's first true answer within the deadline (exceptions count as none), else None."""
    end = time.time() + seconds
    while time.time() < end:
        try:
            v = cond()
        except Exception:
            v = None
        if v:
            return v
        time.sleep(0.1)
    return None


def find_app():
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and (a.name or "").lower() == "velocitrone":
            return a
    return None


def showing(o):
    try:
        return o.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def nodes(root, only_showing=False):
    """Every object below root, in order; with only_showing, hidden subtrees (closed pages and
    windows) are passed over, which keeps a walk quick enough to poll."""
    out = []
    stack = [root]
    while stack:
        o = stack.pop()
        if only_showing and o is not root and not showing(o):
            continue
        try:
            kids = list(o)
        except Exception:
            continue
        out.append(o)
        stack.extend(k for k in reversed(kids) if k is not None)
    return out


def role(o):
    try:
        return o.getRoleName()
    except Exception:
        return ""


def named(app, r, name, only_showing=False):
    for o in nodes(app, only_showing):
        if role(o) == r and (o.name or "") == name and (showing(o) or not only_showing):
            return o
    return None


def press(o):
    act = o.queryAction()
    names = [act.getName(i) for i in range(act.nActions)]
    i = names.index("press") if "press" in names else 0
    return act.doAction(i)


def has_focus(o):
    try:
        return o.getState().contains(pyatspi.STATE_FOCUSED) and showing(o)
    except Exception:
        return False


def focused(app):
    """The control with the keyboard focus. A list's current row says it is focused whether or
    not its list has the focus: such a row counts only inside a focused list."""
    for o in nodes(app, True):
        if not has_focus(o):
            continue
        if role(o) in ("table cell", "tree item", "list item"):
            p = o.parent
            while p is not None and role(p) not in ("tree", "table", "tree table", "list"):
                p = p.parent
            if p is not None and not has_focus(p):
                continue
        return o
    return None


def selected_text(o):
    """The text selected in a text control (the link Tab stepped to), else ''."""
    try:
        t = o.queryText()
        if t.getNSelections() < 1:
            return ""
        start, end = t.getSelection(0)
        return t.getText(start, end)
    except Exception:
        return ""


def secondary_windows(app):
    """The program's shown windows other than the main one (dialogs, Options)."""
    out = []
    for w in app:
        if w is not None and w.name != "Velocitrone" and showing(w):
            out.append(w)
    return out


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "30"] + list(keys), check=False)
