/*
 * Links the program's readings to the tray widgets. trayLoadsFrom and currentTrayFigures prepare
 * the input for TrayBarState::refresh, and applyTrayUpdate carries out the Update it returns. A
 * field left unset in that Update leaves its widget as it was.
 */
#include "app/tray/tray_refresh.h"

#include <QPlainTextEdit>
#include <QSystemTrayIcon>

#include "monitors/disk_info.h"
#include "monitors/mem_info.h"

TrayLoads trayLoadsFrom(const Loads& smoothed) {
    // The values fill TrayLoads by position, so their order must stay that of its fields: cpu,
    // ram, page, net, disk.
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

void applyTrayUpdate(const TrayBarState::Update& u, QSystemTrayIcon* tray, QPlainTextEdit* details,
                     const QIcon& productIcon) {
    if (tray) {
        if (u.showProduct)
            tray->setIcon(productIcon);
        if (u.bars)
            tray->setIcon(trayBarsIcon(*u.bars));
        // The hint is filled on each refresh that shows bars, so it is compared first and an
        // unchanged tooltip is not set again.
        if (u.hint && tray->toolTip() != *u.hint)
            tray->setToolTip(*u.hint);
    }
    // Laying the text out again is most of a refresh's cost; the figures often stay as they were.
    if (details && u.details) {
        QString text = u.details->join('\n');
        if (details->toPlainText() != text)
            details->setPlainText(text);
    }
}
