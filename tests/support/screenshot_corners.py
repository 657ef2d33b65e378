# Whether the program's window shows with its corners cut, in a screenshot (PNG, as grim writes
# it): where the outline leaves the square the desktop shows, one step in the frame's line does.
# Arguments: the screenshot and the window's left, top and width (inside the screen). Prints
# what it found; the exit status says whether the corners are cut.
import struct
import sys
import zlib


def rows_of(path, count):
    data = open(path, "rb").read()
    pos, idat, width, kind = 8, b"", 0, 0
    while pos < len(data):
        n, name = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if name == b"IHDR":
            width, _, depth, kind = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and kind in (2, 6), "an 8-bit RGB or RGBA picture"
        elif name == b"IDAT":
            idat += body
    bpp = 3 if kind == 2 else 4
    raw, stride = zlib.decompress(idat), width * bpp + 1
    rows, prev = [], bytearray(width * bpp)
    for y in range(count):
        f, line = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
        for i in range(len(line)):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return lambda x, y: tuple(rows[y][x * bpp:x * bpp + 3])


shot, left, top, width = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
right = left + width - 1
if left < 1 or top < 1:
    print("the window is not inside the screen:", left, top)
    sys.exit(1)
px = rows_of(shot, top + 2)
# The desktop just outside each corner, diagonally.
desk = [px(left - 1, top - 1), px(right + 1, top - 1)]
corners = [px(left, top), px(right, top)]
lines = [px(left + 8, top), px(right - 8, top)]
print("desktop", desk, "corners", corners, "frame", lines)
ok = corners == desk and all(l != d for l, d in zip(lines, desk))
sys.exit(0 if ok else 1)
