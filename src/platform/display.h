#pragma once

// Whether the windows can be shown: QT_QPA_PLATFORM names a platform of its own (offscreen,
// a test's choice), WAYLAND_DISPLAY is set, or the X display of DISPLAY accepts a connection.
bool displayAvailable();
