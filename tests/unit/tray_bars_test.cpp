// The tray's bar icon, hint and details lines, and when a new picture goes to the tray.
#include <gtest/gtest.h>

#include "app/tray/tray_bars.h"

namespace {

const QColor Plot(212, 210, 204), White(255, 255, 255);

TEST(TrayBars, HeightsFromLoadsOnBothScales) {
    // The linear scale gives 11 rows to 100% and drops the fraction: 9 gives 0.99 and so no row,
    // 9.5 gives 1.045 and so one, 75 gives 8.25 and so 8. The logarithmic scale lifts small loads:
    // 1 already shows a row, and 25 reaches 5 where linear gives 2. A negative load counts as 0.
    struct Case {
        double load;
        bool log;
        int h;
    } cases[] = {
        {0, false, 0}, {9, false, 0},  {9.5, false, 1}, {50, false, 5}, {75, false, 8},  {100, false, 11},
        {0, true, 0},  {0.5, true, 0}, {1, true, 1},    {25, true, 5},  {100, true, 11}, {-3, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(trayBarHeight(c.load, c.log), c.h) << c.load << " log " << c.log;
}

TEST(TrayBars, IconHasWhiteCornersGreyPlotAndTwoColumnsPerBar) {
    QImage bg = trayBarBackground();
    ASSERT_EQ(bg.size(), QSize(16, 16));
    const std::array<int, 4> heights{11, 0, 5, 1};
    QImage img = drawTrayBars(bg, heights);
    ASSERT_EQ(img.size(), QSize(16, 16));
    const QColor colours[4] = {QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 255),
                               QColor(128, 128, 128)};
    // Each bar is two columns wide with one plot column after it, so bars start every third column
    // and the last one ends at 12 inside the plot's 2 to 13.
    const int firstColumn[4] = {2, 5, 8, 11};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            QColor want;
            bool corner = (x == 0 || x == 15) && (y == 0 || y == 15);
            // Outside the corners the two-pixel frame is compared with the background itself, so
            // this checks that drawing the bars leaves it untouched, whatever its colours.
            if (corner)
                want = White;
            else if (x < 2 || x >= 14 || y < 2 || y >= 14)
                want = bg.pixelColor(x, y);
            else
                want = Plot;
            // Bars stand on row 13 and grow upwards, so height h fills rows 14 - h to 13. Height 0
            // would start at row 14, and the condition then matches nothing.
            for (int i = 0; i < 4; ++i)
                if ((x == firstColumn[i] || x == firstColumn[i] + 1) && y >= 14 - heights[size_t(i)] &&
                    y <= 13)
                    want = colours[i];
            ASSERT_EQ(img.pixelColor(x, y), want) << x << "," << y;
        }
    // The tallest bar covers rows 3 to 13; the one of height 1 only row 13.
    EXPECT_EQ(img.pixelColor(2, 3), colours[0]);
    EXPECT_EQ(img.pixelColor(2, 2), Plot);
    EXPECT_EQ(img.pixelColor(12, 13), colours[3]);
    EXPECT_EQ(img.pixelColor(12, 12), Plot);
}

TEST(TrayBars, IconForTheTrayIsSharpAtLargerSizes) {
    QImage bars = drawTrayBars(trayBarBackground(), {11, 4, 0, 2});
    QIcon icon = trayBarsIcon(bars);
    QImage big = icon.pixmap(QSize(32, 32)).toImage();
    ASSERT_EQ(big.size(), QSize(32, 32));
    // At twice the size each source pixel must become an exact 2x2 block. Smoothing would blend
    // neighbouring colours and fail at the bar edges.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(big.pixelColor(x, y), bars.pixelColor(x / 2, y / 2)) << x << "," << y;
}

TEST(TrayBars, HintListsTheFiveLoadsRoundedHalfToEven) {
    EXPECT_EQ(trayHint({}), "Velocitrone\nCPU: 0%\nRAM: 0%\nPage: 0%\nNet: 0%\nDisk: 0%");
    EXPECT_EQ(trayHint({12.5, 13.5, 99.49, 0.5, 100}),
              "Velocitrone\nCPU: 12%\nRAM: 14%\nPage: 99%\nNet: 0%\nDisk: 100%");
    // Only exact ties go to the even neighbour: 2.5 gives 2, but 2.500001 gives 3. A value that
    // rounds to zero from below prints without a minus sign.
    struct Case {
        double v;
        const char* text;
    } cases[] = {{2.5, "2"}, {3.5, "4"}, {2.500001, "3"}, {-0.5, "0"}, {-1.5, "-2"}, {7.49, "7"}};
    for (const Case& c : cases)
        EXPECT_EQ(roundedText(c.v), c.text) << c.v;
}

TEST(TrayBars, DetailsLinesWithAmounts) {
    const double MB = 1048576;
    TrayFigures f;
    // The used amount is total minus available, and whole megabytes are shown one higher: 8192 -
    // 2048 = 6144 appears as 6145, and the total as 8193.
    f.totalPhys = 8192 * MB;
    f.availPhys = 2048 * MB;
    f.totalPageFile = 10240.7 * MB;
    f.availPageFile = 4096.2 * MB;
    // Rates are the load's share of these maxima: half of 1000001 is 500 Kbps in thousands, and
    // 33.3% of 10000000 is about 3.18 units of 1048576, cut to 3.
    f.connectionSpeed = 1000001;
    f.diskTotalPeak = 10000000;
    QStringList lines = trayDetailsLines({12.5, 75, 60, 50, 33.3}, f);
    QStringList want = {
        "CPU: 12%",
        "RAM: 75% (6145 MB/8193 MB)",
        "Page: 60% (6145 MB/10241 MB)",
        "Net: 50% (500 Kbps)",
        "Disk: 33% (3MB/s)",
    };
    EXPECT_EQ(lines, want);
    // Without a connection speed the rate is 0.
    f.connectionSpeed = 0;
    EXPECT_EQ(trayDetailsLines({0, 0, 0, 50, 0}, f)[3], "Net: 50% (0 Kbps)");
}

TEST(TrayBars, PictureGoesToTheTrayOnlyOnAChangeOrAfterTheProductIcon) {
    TrayBarState st;
    // The starting heights lie above the tallest bar, 11, so no real picture equals them and even
    // an all-zero first refresh draws.
    EXPECT_EQ(st.lastHeights(), (std::array<int, 4>{71, 35, 32, 20}));
    const std::array<bool, 4> linear{false, false, false, false};
    TrayFigures f;
    // The steps share one state, so their order matters. Page load has no bar: 90 in the second
    // step changes nothing. The last step repeats the third's heights yet needs a new picture,
    // because the product icon has replaced the bars in between.
    struct Step {
        bool bars;
        TrayLoads loads;
        bool newPicture, product, hint, details;
    } steps[] = {
        {true, {0, 0, 0, 0, 0}, true, false, true, true},         // first refresh always draws
        {true, {5, 8, 90, 1, 9}, false, false, true, true},       // same heights: no new picture
        {true, {9.5, 8, 0, 1, 9}, true, false, true, true},       // CPU bar grows to 1
        {false, {50, 50, 50, 50, 50}, false, true, true, true},   // product icon, once
        {false, {60, 50, 50, 50, 50}, false, false, false, true}, // the details still follow
        {true, {9.5, 8, 0, 1, 9}, true, false, true, true},       // back to bars: at once
    };
    int n = 0;
    for (const Step& s : steps) {
        TrayBarState::Update u = st.refresh(s.bars, s.loads, linear, f);
        EXPECT_EQ(u.bars.has_value(), s.newPicture) << n;
        EXPECT_EQ(u.showProduct, s.product) << n;
        EXPECT_EQ(u.hint.has_value(), s.hint) << n;
        EXPECT_EQ(u.details.has_value(), s.details) << n;
        if (s.details)
            EXPECT_EQ(*u.details, trayDetailsLines(s.loads, f)) << n;
        if (s.product)
            EXPECT_EQ(*u.hint, "Velocitrone") << n;
        if (s.bars)
            EXPECT_EQ(*u.hint, trayHint(s.loads)) << n;
        ++n;
    }
    EXPECT_EQ(st.lastHeights(), (std::array<int, 4>{1, 0, 0, 0}));
    // The scale boxes count: the same CPU load on the logarithmic scale is a taller bar.
    TrayBarState::Update u = st.refresh(true, {25, 8, 0, 1, 9}, {true, false, false, false}, f);
    ASSERT_TRUE(u.bars.has_value());
    EXPECT_EQ(st.lastHeights()[0], 5);
    // Height 5 puts the top of the CPU bar on row 14 - 5 = 9, with plain plot just above it.
    EXPECT_EQ(u.bars->pixelColor(2, 9), QColor(255, 0, 0));
    EXPECT_EQ(u.bars->pixelColor(2, 8), Plot);
}

} // namespace
