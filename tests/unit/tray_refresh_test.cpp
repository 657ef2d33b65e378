// The tray refresh reaching the tray icon and the details window, with the machine's figures.
#include <QPlainTextEdit>
#include <QSystemTrayIcon>
#include <gtest/gtest.h>

#include "app/tray/tray_info.h"
#include "app/tray/tray_refresh.h"
#include "monitors/load_sampler.h"
#include "platform/sim/sim_platform.h"

namespace {

const double MB = 1048576;

// Nothing is read from the machine: the figures are the cycle's sample's.
TEST(TrayRefresh, LoadsAndFiguresComeFromTheCyclesSample) {
    ScopedSimPlatform p;
    p.sim.simMemory().status = {1, 1, 1, 1};
    CycleSample sample;
    sample.loads.memory = {uint64_t(4096 * MB), uint64_t(1024 * MB), uint64_t(6144 * MB),
                           uint64_t(2048 * MB)};
    sample.diskPeaks = {1.0, 1.0, 40 * MB};
    sample.connectionSpeed = 2000001;
    const Loads smoothed{10, 20, 30, 40, 50, 60, 70};
    TrayLoads l = trayLoadsFrom(smoothed);
    EXPECT_EQ(l.cpu, 10);
    EXPECT_EQ(l.ram, 20);
    EXPECT_EQ(l.page, 30);
    EXPECT_EQ(l.net, 40);
    EXPECT_EQ(l.disk, 70); // the disk total, not read or write
    TrayFigures f = trayFiguresOf(sample);
    EXPECT_EQ(f.totalPhys, 4096 * MB);
    EXPECT_EQ(f.availPhys, 1024 * MB);
    EXPECT_EQ(f.totalPageFile, 6144 * MB);
    EXPECT_EQ(f.availPageFile, 2048 * MB);
    EXPECT_EQ(f.connectionSpeed, 2000001);
    EXPECT_EQ(f.diskTotalPeak, 40 * MB);
    EXPECT_EQ(p.sim.simMemory().queries, 0);
    EXPECT_EQ(trayDetailsLines(l, f),
              QStringList({"CPU: 10%", "RAM: 20% (3073 MB/4097 MB)", "Page: 30% (4097 MB/6145 MB)",
                           "Net: 40% (800 Kbps)", "Disk: 70% (28MB/s)"}));
}

TEST(TrayRefresh, UpdatesReachTheTrayIconAndTheDetailsWindow) {
    QSystemTrayIcon tray;
    TTrayInfo info;
    info.show();
    QPlainTextEdit& out = *info.out;
    out.setPlainText("old text");
    const QIcon product = QIcon(QPixmap(16, 16));
    TrayBarState st;
    const std::array<bool, 4> linear{false, false, false, false};
    TrayFigures f;
    f.totalPhys = 2048 * MB;

    // Bars: picture, hint and details.
    applyTrayUpdate(st.refresh(true, {100, 50, 0, 9.5, 0}, linear, f), &tray, &info, product);
    QImage shown = tray.icon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, drawTrayBars(trayBarBackground(), {11, 5, 1, 0}));
    EXPECT_EQ(tray.toolTip(), trayHint({100, 50, 0, 9.5, 0}));
    EXPECT_EQ(out.toPlainText(), trayDetailsLines({100, 50, 0, 9.5, 0}, f).join('\n'));
    EXPECT_EQ(out.document()->blockCount(), 5);

    // The same heights keep the icon as it is; the same lines leave the details window alone,
    // new ones reach it.
    qint64 key = tray.icon().cacheKey();
    int rewrites = 0;
    QObject::connect(&out, &QPlainTextEdit::textChanged, [&] { ++rewrites; });
    applyTrayUpdate(st.refresh(true, {99, 50.4, 0, 9.6, 0}, linear, f), &tray, &info, product);
    EXPECT_EQ(tray.icon().cacheKey(), key);
    EXPECT_EQ(tray.toolTip(), trayHint({99, 50.4, 0, 9.6, 0}));
    EXPECT_EQ(rewrites, 1);
    applyTrayUpdate(st.refresh(true, {99, 50.4, 0, 9.6, 0}, linear, f), &tray, &info, product);
    EXPECT_EQ(rewrites, 1);
    EXPECT_EQ(out.toPlainText(), trayDetailsLines({99, 50.4, 0, 9.6, 0}, f).join('\n'));

    // The product icon: plain hint, the details window still shows the current figures.
    applyTrayUpdate(st.refresh(false, {1, 1, 1, 1, 1}, linear, f), &tray, &info, product);
    EXPECT_EQ(tray.icon().cacheKey(), product.cacheKey());
    EXPECT_EQ(tray.toolTip(), "Velocitrone");
    EXPECT_EQ(out.toPlainText(), trayDetailsLines({1, 1, 1, 1, 1}, f).join('\n'));

    // Missing targets are passed over.
    applyTrayUpdate(st.refresh(true, {1, 1, 1, 1, 1}, linear, f), nullptr, nullptr, product);
}

// Nobody sees the details window while it is hidden: new lines are kept, not laid out, and it
// shows the latest of them the moment it is shown, already fitted to them.
TEST(TrayRefresh, AHiddenDetailsWindowIsWrittenOnlyWhenShown) {
    QSystemTrayIcon tray;
    TTrayInfo info;
    int rewrites = 0;
    QObject::connect(info.out, &QPlainTextEdit::textChanged, [&] { ++rewrites; });
    TrayBarState st;
    const std::array<bool, 4> linear{false, false, false, false};
    TrayFigures f;
    f.totalPhys = 2048 * MB;
    TrayFigures wide = f;
    wide.connectionSpeed = 4e11;
    wide.diskTotalPeak = 9e12;
    struct Step {
        TrayLoads loads;
        TrayFigures figures;
    };
    const Step hidden[] = {{{1, 2, 3, 4, 5}, f}, {{6, 7, 8, 9, 10}, f}, {{100, 100, 100, 100, 100}, wide}};
    for (const Step& step : hidden)
        applyTrayUpdate(st.refresh(true, step.loads, linear, step.figures), &tray, &info, QIcon());
    EXPECT_EQ(rewrites, 0);
    EXPECT_TRUE(info.out->toPlainText().isEmpty());

    // Shown: the last lines, the window grown to them, as it is shown.
    info.show();
    const QString last = trayDetailsLines({100, 100, 100, 100, 100}, wide).join('\n');
    EXPECT_EQ(info.out->toPlainText(), last);
    EXPECT_EQ(rewrites, 1);
    EXPECT_GT(info.width(), TTrayInfo::DesignWidth) << "fitted to the long network line";

    // Shown, every change reaches it at once; hidden again, none until the next show.
    applyTrayUpdate(st.refresh(true, {1, 2, 3, 4, 5}, linear, f), &tray, &info, QIcon());
    EXPECT_EQ(info.out->toPlainText(), trayDetailsLines({1, 2, 3, 4, 5}, f).join('\n'));
    EXPECT_EQ(rewrites, 2);
    info.hide();
    applyTrayUpdate(st.refresh(true, {6, 7, 8, 9, 10}, linear, f), &tray, &info, QIcon());
    applyTrayUpdate(st.refresh(true, {1, 2, 3, 4, 5}, linear, f), &tray, &info, QIcon());
    EXPECT_EQ(rewrites, 2);
    info.show();
    EXPECT_EQ(rewrites, 2) << "back to the lines it already shows: no layout";
    EXPECT_EQ(info.out->toPlainText(), trayDetailsLines({1, 2, 3, 4, 5}, f).join('\n'));
}

} // namespace
