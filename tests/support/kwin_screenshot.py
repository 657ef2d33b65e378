# A screenshot of a KWin session through KWin's own screenshot interface on the session bus
# (grim needs a wlroots compositor), written as a PNG: its file, then the screen's width and
# height. KWin must take the request from any program (KWIN_SCREENSHOT_NO_PERMISSION_CHECKS).
import os
import struct
import sys
import zlib

import dbus

out, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
shots = dbus.Interface(dbus.SessionBus().get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"),
                       "org.kde.KWin.ScreenShot2")
r, w = os.pipe()
info = shots.CaptureArea(0, 0, width, height, {}, dbus.types.UnixFd(w))
os.close(w)
data = bytearray()
while True:
    chunk = os.read(r, 1 << 20)
    if not chunk:
        break
    data += chunk
w, h, stride = int(info["width"]), int(info["height"]), int(info["stride"])
# Little-endian 32-bit pixels (blue, green, red, alpha) as the screen holds them.
assert str(info.get("type", "raw")) == "raw" and len(data) >= stride * h, "a raw picture"
rows = b"".join(b"\0" + bytes(px for i in range(w) for px in (data[y * stride + 4 * i + 2],
                                                           data[y * stride + 4 * i + 1],
                                                           data[y * stride + 4 * i]))
                for y in range(h))


def chunk(name, body):
    return struct.pack(">I", len(body)) + name + body + struct.pack(">I", zlib.crc32(name + body) & 0xFFFFFFFF)


with open(out, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
