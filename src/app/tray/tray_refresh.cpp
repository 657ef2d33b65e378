/*
 * Carries each cycle's readings into the tray's own structures, and the resulting update out to
 * the icon and the details window.
 */
#include "app/tray/tray_refresh.h"

#include <QSystemTrayIcon>

#include "app/tray/tray_info.h"

// The values are matched by position and are all numbers, so they must follow the order in which
// TrayLoads declares its fields.
TrayLoads trayLoadsFrom(const Loads& smoothed) {
    return {smoothed.cpu, smoothed.ram, smoothed.page, smoothed.net, smoothed.diskTotal};
}

TrayFigures trayFiguresOf(const CycleSample& sample) {
    TrayFigures f;
    const MemoryStatus& m = sample.loads.memory;
    f.totalPhys = double(m.totalPhys);
    f.availPhys = double(m.availPhys);
    f.totalPageFile = double(m.totalPageFile);
    f.availPageFile = double(m.availPageFile);
    f.connectionSpeed = sample.connectionSpeed;
    f.diskTotalPeak = sample.diskPeaks[DiskTotalKind];
    return f;
}

void applyTrayUpdate(const TrayBarState::Update& u, QSystemTrayIcon* tray, TTrayInfo* details,
                     const QIcon& productIcon) {
    if (tray) {
        if (u.showProduct)
            tray->setIcon(productIcon);
        if (u.bars)
            tray->setIcon(trayBarsIcon(*u.bars));
        // In bar mode a hint arrives with every refresh; comparing first avoids setting an
        // unchanged one.
        if (u.hint && tray->toolTip() != *u.hint)
            tray->setToolTip(*u.hint);
    }
    if (details && u.details)
        details->setLines(u.details->join('\n'));
}
