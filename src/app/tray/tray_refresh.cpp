#include "app/tray/tray_refresh.h"

#include <QSystemTrayIcon>

#include "app/tray/tray_info.h"
#include "monitors/disk_info.h"
#include "monitors/mem_info.h"

TrayLoads trayLoadsFrom(const Loads& smoothed) {
    return {smoothed.cpu, smoothed.ram, smoothed.page, smoothed.net, smoothed.diskTotal};
}

TrayFigures currentTrayFigures(double connectionSpeed) {
    TrayFigures f;
    f.totalPhys = GetTotalPhys();
    f.availPhys = GetAvailPhys();
    f.totalPageFile = GetTotalPageFile();
    f.availPageFile = GetAvailPageFile();
    f.connectionSpeed = connectionSpeed;
    f.diskTotalPeak = RaiseDiskTotalPeak(0);
    return f;
}

void applyTrayUpdate(const TrayBarState::Update& u, QSystemTrayIcon* tray, TTrayInfo* details,
                     const QIcon& productIcon) {
    if (tray) {
        if (u.showProduct)
            tray->setIcon(productIcon);
        if (u.bars)
            tray->setIcon(trayBarsIcon(*u.bars));
        if (u.hint && tray->toolTip() != *u.hint)
            tray->setToolTip(*u.hint);
    }
    if (details && u.details)
        details->setLines(u.details->join('\n'));
}
