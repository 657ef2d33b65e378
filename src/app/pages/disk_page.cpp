#include "app/pages/disk_page.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include "app/graph_links.h"
#include "app/long_operation.h"
#include "app/pages/page_builder.h"
#include "app/ui_support.h"
#include "benchmarks/disk_benchmark.h"
#include "controls/img_button.h"
#include "cycle/update_cycle.h"
#include "platform/processes.h"
#include "run/run_context.h"

void TDiskPage::build(PageBuilder& b) {
    const TScale sq = TScale::Square;
    disk_read_graph = b.graph(newMainGraph("disk_read_graph", 89, {143, 143, 143}, sq, 60, false, 0));
    disk_write_graph = b.graph(newMainGraph("disk_write_graph", 89, {95, 95, 95}, sq, 60, false, 0));
    disk_rw_graph = b.graph(newMainGraph("disk_rw_graph", 57, {15, 15, 15}, sq, 200, false, 0));
    max_r = b.edit(setting::max_r, 60);
    max_w = b.edit(setting::max_w, 60);
    max_rw = b.edit(setting::max_rw, 60);
    log_scale_disk = b.check(setting::log_scale_disk, QT_TRANSLATE_NOOP("Pages", "Logarithmic Scale"));
    ImgButton3 = b.button("ImgButton3", QT_TRANSLATE_NOOP("Pages", "Test Disk Performance"));
    b.row({new QLabel(QCoreApplication::translate("Pages", "Maximum Read Speed:"), b.page), max_r,
           new QLabel(QCoreApplication::translate("Pages", "MB/s"), b.page)});
    b.row({new QLabel(QCoreApplication::translate("Pages", "Maximum Write Speed:"), b.page), max_w,
           new QLabel(QCoreApplication::translate("Pages", "MB/s"), b.page), max_rw});
    max_rw->setVisible(false);
    b.row({log_scale_disk});
    b.row({ImgButton3});
    connect(log_scale_disk, &QCheckBox::toggled, this, &TDiskPage::log_scale_diskClick);
    connect(ImgButton3, &TImgButton::OnClick, this, [this] { runGuarded([this] { ImgButton3Click(); }); });
    log_scale_diskClick();
}

void TDiskPage::ImgButton3Click() {
    runLongOperation(
        form, diskTestBusy_, {QT_TRANSLATE_NOOP("Operations", "Testing Disk Performance"), false, true},
        [](ProgressReport& report) {
            // The result is the raised peaks, which the update cycle shows when it runs again;
            // only a test that could not run says why.
            return runDiskTest(report, run().samplers.disks, run().CacheDir, HIGH_PRIORITY_CLASS).failure;
        });
}

void TDiskPage::log_scale_diskClick() {
    applyScale(log_scale_disk, {disk_read_graph, disk_write_graph, disk_rw_graph});
}

void TDiskPage::addSecondPoints(const SecondPoints& p) {
    disk_read_graph->Add(p.diskRead);
    disk_write_graph->Add(p.diskWrite);
}
void TDiskPage::addMinutePoints(const MinutePoints& p) {
    // The long-term graph gets the combined load, while the two graphs above keep reads and writes
    // apart.
    disk_rw_graph->Add(p.diskTotal);
}
