// The tray's bar icon, hint and details lines.
#include "app/tray/tray_bars.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <cmath>

#include "app/tray/tray_bars_icon_engine.h"
#include "monitors/mem_info.h"
#include "monitors/net_info.h"
#include "text/numbers.h"

// Entry i belongs with heights[i], last_[i], logScale[i] and values[i] in refresh, so a new order
// has to be made in all of them. One grey column separates neighbouring bars.
const TrayBarStyle TrayBarStyles[TrayBarCount] = {
    {QColor(255, 0, 0), {2, 3}},
    {QColor(0, 128, 0), {5, 6}},
    {QColor(0, 0, 255), {8, 9}},
    {QColor(128, 128, 128), {11, 12}},
};

namespace {
const QColor PlotArea(212, 210, 204);
} // namespace

// Working from the floor keeps the rule right below zero: 13.5 has the odd floor 13 and becomes
// 14, while -2.5 has the odd floor -3 and becomes -2.
QString roundedText(double v) {
    if (std::isnan(v))
        return "0";
    double f = std::floor(v), diff = v - f;
    double r = f;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(f, 2.0) != 0))
        r = f + 1;
    return QString::number(qlonglong(truncInt64(r)));
}

int trayBarHeight(double load, bool logScale) {
    double v = load;
    // The root lifts small loads and leaves 0 and 100 where they are: 25 becomes 50, so its bar is
    // 5 pixels high instead of 2.
    if (logScale)
        v = std::sqrt(v * 100);
    // A load of 50 gives 5.91 and so 5 pixels; 0 gives -0.09, which truncation brings to 0.
    double h = (12 * v - 9) * 0.01;
    // Far outside the icon every height looks the same; the bound keeps the integer small.
    return int(truncClamped(h, -1e6, 1e6));
}

QImage trayBarBackground() {
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(QColor(255, 255, 255));
    QPainter p(&img);
    // A sunken box: dark outer ring, white inner ring; the plot area covers the rest.
    p.setPen(QColor(96, 96, 96));
    // With a one-pixel pen drawRect covers one pixel more than the width and height given, so 15
    // reaches the last of the 16 rows and columns.
    p.drawRect(0, 0, 15, 15);
    p.setPen(QColor(255, 255, 255));
    p.drawRect(1, 1, 13, 13);
    return img;
}

QImage drawTrayBars(const QImage& background, const std::array<int, TrayBarCount>& heights) {
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The block ends the painter before the pixel writes below change the same image.
        QPainter p(&img);
        p.drawImage(0, 0, background);
    }
    for (QPoint c : {QPoint(0, 0), QPoint(15, 0), QPoint(15, 15), QPoint(0, 15)})
        img.setPixelColor(c, Qt::white);
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x)
            img.setPixelColor(x, y, PlotArea);
    for (int i = 0; i < TrayBarCount; ++i) {
        // Rows 14 - h .. 13; what falls outside the picture is left out.
        int top = std::max(0, 14 - heights[size_t(i)]);
        // A height of 5 fills rows 9 to 13; zero or less puts top at 14 or beyond, so nothing is
        // drawn.
        for (int x : TrayBarStyles[i].columns)
            for (int y = top; y < 14; ++y)
                img.setPixelColor(x, y, TrayBarStyles[i].color);
    }
    return img;
}

QIcon trayBarsIcon(const QImage& bars) {
    return QIcon(new TrayBarsIconEngine(bars));
}

QString trayHint(const TrayLoads& l) {
    return QCoreApplication::translate("Tray",
                                       "Velocitrone\nCPU: %1%\nRAM: %2%\nPage: %3%\nNet: %4%\nDisk: %5%")
        .arg(roundedText(l.cpu), roundedText(l.ram), roundedText(l.page), roundedText(l.net),
             roundedText(l.disk));
}

// The network rate is the load's share of the connection speed, divided by 8 to turn bits into
// bytes: 50% of 100,000,000 bits per second is 6,250,000 bytes per second.
QStringList trayDetailsLines(const TrayLoads& l, const TrayFigures& f) {
    auto mb = [](double bytes) { return QString::fromStdString(FormatMegabytes(bytes)); };
    double pageUsed = double(truncInt64(f.totalPageFile - f.availPageFile));
    double pageTotal = double(truncInt64(f.totalPageFile));
    // The load is a percentage of the peak: 50% of 209715200 is 104857600, shown below as 100
    // because the whole-number division drops any fraction.
    long long diskBytes = truncInt64(f.diskTotalPeak * l.disk * 0.01);
    return {
        QCoreApplication::translate("Tray", "CPU: %1%").arg(roundedText(l.cpu)),
        QCoreApplication::translate("Tray", "RAM: %1% (%2/%3)")
            .arg(roundedText(l.ram), mb(f.totalPhys - f.availPhys), mb(f.totalPhys)),
        QCoreApplication::translate("Tray", "Page: %1% (%2/%3)")
            .arg(roundedText(l.page), mb(pageUsed), mb(pageTotal)),
        QCoreApplication::translate("Tray", "Net: %1% (%2)")
            .arg(roundedText(l.net), QString::fromStdString(FormatRate(
                                         l.net * f.connectionSpeed * 0.01 / 8,
                                         QCoreApplication::translate("Lists", "Kbps").toStdString(),
                                         QCoreApplication::translate("Lists", "Mbps").toStdString()))),
        QCoreApplication::translate("Tray", "Disk: %1% (%2MB/s)")
            .arg(roundedText(l.disk), QString::number(diskBytes / 1048576)),
    };
}

TrayBarState::Update TrayBarState::refresh(bool showBars, const TrayLoads& loads,
                                           const std::array<bool, TrayBarCount>& logScale,
                                           const TrayFigures& figures) {
    Update u;
    // The details window shows the figures in both modes: with the product icon it kept the
    // last ones from before the switch.
    u.details = trayDetailsLines(loads, figures);
    if (!showBars) {
        if (shown_ != ShowsProduct) {
            shown_ = ShowsProduct;
            u.showProduct = true;
            u.hint = QString("Velocitrone");
        }
        return u;
    }
    u.hint = trayHint(loads);
    // The page load has no bar; it appears only in the hint and the details.
    const double values[TrayBarCount] = {loads.cpu, loads.ram, loads.net, loads.disk};
    std::array<int, TrayBarCount> heights{};
    bool changed = false;
    for (int i = 0; i < TrayBarCount; ++i) {
        heights[size_t(i)] = trayBarHeight(values[i], logScale[size_t(i)]);
        // Heights are compared, not loads: going from 50 to 50.5 stays at 5 pixels and needs no
        // new picture, though the hint is still sent.
        if (heights[size_t(i)] != last_[size_t(i)]) {
            last_[size_t(i)] = heights[size_t(i)];
            changed = true;
        }
    }
    // The product icon leaves last_ untouched, so on the way back to bars the heights may all be
    // equal; the test of shown_ makes sure the picture is drawn then.
    if (changed || shown_ != ShowsBars) {
        u.bars = drawTrayBars(background_, heights);
        shown_ = ShowsBars;
    }
    return u;
}
