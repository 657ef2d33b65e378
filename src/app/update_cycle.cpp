// The 500 ms update cycle: show requests, sampling, smoothing, graph points, the automatic
// rules and actions.
#include "app/update_cycle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSystemTrayIcon>
#include <array>
#include <cmath>

#include "app/globals.h"
#include "app/main_form.h"
#include "app/options_form.h"
#include "app/tray_info.h"
#include "app/tray_refresh.h"
#include "app/ui_support.h"
#include "controls/lgraph.h"
#include "monitors/disk_info.h"
#include "monitors/load_sampler.h"
#include "monitors/mem_info.h"
#include "monitors/net_info.h"
#include "monitors/sys_info.h"
#include "platform/platform.h"
#include "probe/psys_probe.h"
#include "probe/text_values.h"

UpdateCycleState Cycle;

double connectionSpeed(const char* conSpeedText, int unitIndex) {
    if (!conSpeedText || !*conSpeedText)
        return 0;
    double speed = StrToFloatDef(conSpeedText, 0) * 1000 + 1;
    if (unitIndex == 1)
        speed *= 1000;
    return speed;
}

int32_t truncToInt32(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return int32_t(v);
}

namespace {

std::string text(const QLineEdit* e) {
    return e->text().toStdString();
}

// Keeps a maximum box and its disk peak in step: a larger typed number raises the peak, the box
// always shows the peak in whole MB/s.
void syncPeakBox(QLineEdit* box, double (*raise)(double)) {
    double asked = double(StrToIntDef(text(box), 0)) * 1048576.0;
    double peak = raise(asked);
    QString shown = QString::number(qlonglong(std::trunc(peak * 9.5367431640625e-7)));
    if (box->text() != shown)
        box->setText(shown);
}

} // namespace

void TMainForm::UpdateTimerTimer() {
    Clock& clock = *platform().clock;

    // 1. A second start asks us to show ourselves by holding the show-request mutex.
    bool requested = false;
    Mutexes& mx = *platform().mutexes;
    Mutexes::Handle h = mx.CreateMutexA(ShowRequestMutexName, requested);
    mx.CloseHandle(h);
    if (requested)
        showAndRaise();

    // 2.-5. Sample, scale the network rate to the connection, clamp and smooth.
    std::string speedText = text(con_speed);
    Cycle.ConnectionSpeed = connectionSpeed(speedText.c_str(), con_speed_unit->currentIndex());
    LoadSample sample = sampleLoads(Cycle.ConnectionSpeed, SmoothedLoads);
    const float* v = sample.values;

    // 6.-7. Tray picture and visibility.
    refreshTray();
    bool wantTray = OptionsForm && OptionsForm->show_tray->isChecked();
    if (TrayIcon->isVisible() != wantTray)
        TrayIcon->setVisible(wantTray);

    // 8. Disk maxima boxes.
    syncPeakBox(max_r, RaiseDiskReadPeak);
    syncPeakBox(max_w, RaiseDiskWritePeak);
    syncPeakBox(max_rw, RaiseDiskTotalPeak);

    // 9.-11. Sums and the one-second and one-minute graph points.
    const int secondIdx[6] = {LoadCpu, LoadRam, LoadPage, LoadNet, LoadDiskRead, LoadDiskWrite};
    const int minuteIdx[3] = {LoadCpu, LoadNet, LoadDiskTotal};
    for (int i = 0; i < 6; ++i)
        Cycle.SecondSums[i] += truncToInt32(v[secondIdx[i]]);
    for (int i = 0; i < 3; ++i)
        Cycle.MinuteSums[i] += truncToInt32(v[minuteIdx[i]]);
    if (++Cycle.SecondCount == 2) {
        Cycle.SecondCount = 0;
        for (int i = 0; i < 6; ++i) {
            Cycle.LastSecondPoints[i] = float(Cycle.SecondSums[i] / 2);
            Cycle.SecondSums[i] = 0;
        }
        addSecondPoints(Cycle.LastSecondPoints);
    }
    if (++Cycle.MinuteCount == 120) {
        Cycle.MinuteCount = 0;
        for (int i = 0; i < 3; ++i) {
            Cycle.LastMinutePoints[i] = float(Cycle.MinuteSums[i] / 120);
            Cycle.MinuteSums[i] = 0;
        }
        addMinutePoints(Cycle.LastMinutePoints);
    }

    // 12.-13. Priority rules run on the flags of the previous cycle.
    if (Cycle.RuleFlags != 0)
        runPriorityRules();
    Cycle.RuleFlags = (c_high_app->isChecked() ? 1u : 0u) | (c_low_app->isChecked() ? 8u : 0u) |
                      (c_pri_system->isChecked() ? 2u : 0u) | (crash_recovery->isChecked() ? 4u : 0u);

    // 14. Automatic RAM recovery, at most once a minute and once per excursion above the limit.
    uint32_t now = clock.GetTickCount();
    if (!Cycle.LastAutoRecoveryTaken) {
        Cycle.LastAutoRecovery = now;
        Cycle.LastAutoRecoveryTaken = true;
    }
    bool recover = uint32_t(now - Cycle.LastAutoRecovery) > 60000u && free_ram_auto->isChecked() &&
                   !ram_limit->hasFocus() && StrToIntDef(text(ram_limit), 100) < GetMemoryLoad();
    if (!recover) {
        Cycle.AutoRecoveryLatch = false;
    } else if (!Cycle.AutoRecoveryLatch) {
        Cycle.AutoRecoveryLatch = true;
        AutoRecoveryActive = true;
        ++Cycle.AutoRecoveries;
        letPendingMessagesRun();
        try {
            FreeRAMClick();
        } catch (...) {
            AutoRecoveryActive = false;
            throw;
        }
        AutoRecoveryActive = false;
        Cycle.LastAutoRecovery = now;
    }

    // 15. Page-file warning, once per excursion above the limit.
    if (alert_page->isChecked() && !page_limit->hasFocus() &&
        StrToIntDef(text(page_limit), 100) < GetPageFileLoad()) {
        if (!Cycle.PageWarningLatch) {
            Cycle.PageWarningLatch = true;
            letPendingMessagesRun();
            showModalMessage("Warning: Page File Usage is " + std::to_string(int(GetPageFileLoad())) + "%");
        }
    } else {
        Cycle.PageWarningLatch = false;
    }

    // 16.-18. Pop-up blocking, the spyware stop list and the security-threat pass.
    if (block_pops->isChecked())
        blockPopups(allow_pops->isChecked());
    stopListedSpyware();
    watchSecurityThreats();
}

// Connected by the subsystems that own them; until then they change nothing.
// The tray shows the four loads as bars ("Draw Statistics") or the product icon, with the
// figures as its hint and in the details window.
void TMainForm::refreshTray() {
    const bool bars = !OptionsForm || OptionsForm->draw_tray_stats->isChecked();
    const std::array<bool, 4> logs{log_scale_cpu->isChecked(), log_scale_mem->isChecked(),
                                   log_scale_net->isChecked(), log_scale_disk->isChecked()};
    applyTrayUpdate(
        TrayBars.refresh(bars, trayLoadsFrom(SmoothedLoads), logs, currentTrayFigures(Cycle.ConnectionSpeed)),
        TrayIcon, TrayInfo ? TrayInfo->out : nullptr, windowIcon());
}

void TMainForm::blockPopups(bool) {}
void TMainForm::stopListedSpyware() {}
void TMainForm::watchSecurityThreats() {}

// The one-second points go to the first graph of each page, the one-minute points to the
// long-term graphs.
void TMainForm::addSecondPoints(const float* points) {
    TLGraph* graphs[6] = {cpu_graph, ram_graph, page_graph, net_graph, disk_read_graph, disk_write_graph};
    for (int i = 0; i < 6; ++i)
        graphs[i]->Add(points[i]);
}

void TMainForm::addMinutePoints(const float* points) {
    TLGraph* graphs[3] = {cpu_graph2, net_graph2, disk_rw_graph};
    for (int i = 0; i < 3; ++i)
        graphs[i]->Add(points[i]);
}
