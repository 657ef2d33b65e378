// The Disk page: read, write and total load graphs and the speeds they are measured against.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "app/graph_links.h"
#include "app/main_form.h"
#include "app/pages/page_builder.h"

void TMainForm::buildDiskPage(PageBuilder& b) {
    const TScale sq = TScale::Square;
    disk_read_graph = b.graph(newMainGraph("disk_read_graph", 89, {143, 143, 143}, sq, 60, false, 0));
    disk_write_graph = b.graph(newMainGraph("disk_write_graph", 89, {95, 95, 95}, sq, 60, false, 0));
    disk_rw_graph = b.graph(newMainGraph("disk_rw_graph", 57, {15, 15, 15}, sq, 200, false, 0));
    max_r = b.edit("max_r", "0", 60);
    max_w = b.edit("max_w", "0", 60);
    max_rw = b.edit("max_rw", "0", 60);
    log_scale_disk = b.check("log_scale_disk", "Logarithmic Scale", true);
    b.row({new QLabel("Maximum Read Speed:", b.page), max_r, new QLabel("MB/s", b.page)});
    b.row({new QLabel("Maximum Write Speed:", b.page), max_w, new QLabel("MB/s", b.page), max_rw});
    max_rw->setVisible(false);
    b.row({log_scale_disk});
}
