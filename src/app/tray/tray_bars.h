#pragma once
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The tray icon's live resource bars, its hint and the details window's lines, as pure functions
// of the loads, plus the small state that hands a new picture to the tray only on a change.

// The four bars, left to right: CPU, RAM, network, disk total.
constexpr int TrayBarCount = 4;
struct TrayBarStyle {
    QColor color;
    int columns[2];
};
extern const TrayBarStyle TrayBarStyles[TrayBarCount];

// A whole number nearest to v, a half going to the even neighbour ("12.5" -> "12"), as text.
QString roundedText(double v);

// A bar's height in pixels (0..11 for loads 0..100): on the logarithmic scale the load v is
// first turned into the square root of v x 100; then (12 v - 9) / 100 truncated toward zero.
int trayBarHeight(double load, bool logScale);

// The 16 x 16 background picture of the bar icon (stock image 0).
QImage trayBarBackground();

// The bar icon: the background with white corners, the grey plot area from (2,2) to (13,13) and
// each bar i drawn as its two columns over rows 14 - h .. 13.
QImage drawTrayBars(const QImage& background, const std::array<int, TrayBarCount>& heights);

// The bar icon as an icon the tray can show: the 16 x 16 picture plus copies enlarged pixel by
// pixel, so a tray that wants a bigger icon gets sharp bars rather than blurred ones. Its copies
// for other sizes live and die with the icon (see TrayBarsIconEngine).
QIcon trayBarsIcon(const QImage& bars);

// The loads the tray shows, in percent, and the figures of the details window.
struct TrayLoads {
    double cpu = 0, ram = 0, page = 0, net = 0, disk = 0;
};
struct TrayFigures {
    double totalPhys = 0, availPhys = 0;         // bytes, the cycle's readings
    double totalPageFile = 0, availPageFile = 0; // bytes, the cycle's readings
    double connectionSpeed = 0;                  // bits per second, 0 when unknown
    double diskTotalPeak = 0;                    // bytes per second
};

// "Velocitrone" and the five loads, one per line (line feed between them).
QString trayHint(const TrayLoads& loads);
// The details window's five lines.
QStringList trayDetailsLines(const TrayLoads& loads, const TrayFigures& figures);

// What the tray shows and when it must be handed a new picture.
class TrayBarState {
public:
    enum Shown { ShowsNothing, ShowsProduct, ShowsBars };

    // What one refresh asks of the tray.
    struct Update {
        std::optional<QString> hint;        // set the hint to this
        std::optional<QStringList> details; // write these lines into the details window
        std::optional<QImage> bars;         // show this bar picture (a new one)
        bool showProduct = false;           // show the product icon
    };

    // One refresh: with showBars the hint, details and bar picture (the picture only when a
    // height changed or the tray shows something else); otherwise the product icon and the
    // plain hint, once, when the tray does not show it already.
    Update refresh(bool showBars, const TrayLoads& loads, const std::array<bool, TrayBarCount>& logScale,
                   const TrayFigures& figures);

    // Heights last drawn; at first values no bar can have, so the first refresh draws.
    const std::array<int, TrayBarCount>& lastHeights() const { return last_; }
    Shown shown() const { return shown_; }
    // For a tray whose picture was set elsewhere (a new tray icon, say).
    void setShown(Shown s) { shown_ = s; }

private:
    std::array<int, TrayBarCount> last_{71, 35, 32, 20};
    Shown shown_ = ShowsNothing;
    QImage background_ = trayBarBackground();
};
