#pragma once
#include <QIcon>

#include "app/tray/tray_bars.h"
#include "monitors/load_sampler.h"

class QSystemTrayIcon;
class TTrayInfo;

// The tray refresh of the update cycle, between the pure bar functions and the widgets: the
// loads and figures taken from the cycle's sample, and one refresh's result handed to the tray
// icon and the details window.

// The loads the tray shows, taken from the seven smoothed loads.
TrayLoads trayLoadsFrom(const Loads& smoothed);

// The sample's memory and page-file figures, connection speed in bits per second and total disk
// peak.
TrayFigures trayFiguresOf(const CycleSample& sample);

// Hands one refresh to the tray: the hint, the product icon or the new bar picture; the details
// lines go to the details window, which shows them when it is shown (either target may be
// missing).
void applyTrayUpdate(const TrayBarState::Update& u, QSystemTrayIcon* tray, TTrayInfo* details,
                     const QIcon& productIcon);
