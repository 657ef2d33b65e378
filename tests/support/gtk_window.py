"""A GTK 3 window as a native Wayland client: gtk_window.py APP_ID TITLE (300 x 200)."""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gio, GLib, Gtk  # noqa: E402

# GTK 3 gives its program name as the window's app id.
GLib.set_prgname(sys.argv[1])


def activate(a):
    w = Gtk.ApplicationWindow(application=a, title=sys.argv[2])
    w.set_default_size(300, 200)
    w.show_all()


a = Gtk.Application(application_id=sys.argv[1], flags=Gio.ApplicationFlags.NON_UNIQUE)
a.connect("activate", activate)
a.run([])
