#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/desktop_windows.h"

// From a _NET_WM_ICON value (width, height, then width*height ARGB pixels, as often as the window
// offers sizes) the image nearest 16x16: the smallest that is at least 16 on both sides, else the
// largest. Reading stops at an image with a zero or absurd side or more pixels than the data
// holds, keeping what came before; false when no whole image is left.
bool chooseIcon(const uint32_t* data, size_t count, IconImage& out);
