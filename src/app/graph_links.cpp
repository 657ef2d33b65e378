// The main window's graphs and the boxes that follow them: the limit boxes of the automatic rules
// and the "Logarithmic Scale" boxes of each page.
#include "app/graph_links.h"

#include <QCheckBox>
#include <QLineEdit>

#include "app/main_form.h"
#include "probe/text_values.h"

TLGraph* newMainGraph(const char* name, int height, QColor graphColor, TScale scale, int duration,
                      bool showLimit, int limit) {
    auto* g = new TLGraph;
    g->setObjectName(name);
    g->setFixedSize(457, height);
    QFont f(QStringList{"Arial", "Liberation Sans"});
    f.setPixelSize(11);
    g->setFont(f);
    g->setBorderColor(QColor(164, 164, 164));
    g->setBackgroundColor(QColor(240, 240, 240));
    g->setFillColor(QColor(248, 248, 248));
    g->setGridColor(QColor(210, 210, 210));
    g->setLimitColor(QColor(200, 180, 100));
    g->setGraphColor(graphColor);
    g->setScale(scale);
    g->setDuration(duration);
    g->setShowLimit(showLimit);
    g->setLimit(limit);
    return g;
}

// Wires the graphs to their boxes. The box signals fire on programmatic changes too, so settings
// applied to the boxes reach the graphs. The graphs start as the boxes stand.
void TMainForm::linkGraphs() {
    connect(cpu_graph, &TLGraph::OnLimitChange, this, &TMainForm::cpu_graphLimitChange);
    connect(cpu_graph2, &TLGraph::OnLimitChange, this, &TMainForm::cpu_graphLimitChange);
    connect(ram_graph, &TLGraph::OnLimitChange, this, &TMainForm::ram_graphLimitChange);
    connect(page_graph, &TLGraph::OnLimitChange, this, &TMainForm::page_graphLimitChange);
    connect(cpu_limit, &QLineEdit::textChanged, this, &TMainForm::cpu_limitChange);
    connect(ram_limit, &QLineEdit::textChanged, this, &TMainForm::ram_limitChange);
    connect(page_limit, &QLineEdit::textChanged, this, &TMainForm::page_limitChange);
    connect(log_scale_cpu, &QCheckBox::toggled, this, &TMainForm::log_scale_cpuClick);
    connect(log_scale_mem, &QCheckBox::toggled, this, &TMainForm::log_scale_memClick);
    connect(log_scale_net, &QCheckBox::toggled, this, &TMainForm::log_scale_netClick);
    connect(log_scale_disk, &QCheckBox::toggled, this, &TMainForm::log_scale_diskClick);
    cpu_limitChange();
    ram_limitChange();
    page_limitChange();
    log_scale_cpuClick();
    log_scale_memClick();
    log_scale_netClick();
    log_scale_diskClick();
}

namespace {
// A dragged limit, as decimal text in its box.
void writeLimit(QLineEdit* box, const TLGraph* graph) {
    box->setText(QString::number(graph->Limit()));
}

// A typed limit that reads as a whole number of at least 0 moves the graph's limit line.
void readLimit(const QLineEdit* box, TLGraph* graph) {
    int v = StrToIntDef(box->text().toStdString(), -1);
    if (v >= 0)
        graph->setLimit(v); // clamped to 100 by the graph
}

void applyScale(const QCheckBox* box, std::initializer_list<TLGraph*> graphs) {
    for (TLGraph* g : graphs)
        g->setScale(box->isChecked() ? TScale::Square : TScale::Linear);
}
} // namespace

// Both CPU graphs report the limit of the first one, which is the one the box drives.
void TMainForm::cpu_graphLimitChange(TLGraph*) {
    writeLimit(cpu_limit, cpu_graph);
}
void TMainForm::ram_graphLimitChange(TLGraph*) {
    writeLimit(ram_limit, ram_graph);
}
void TMainForm::page_graphLimitChange(TLGraph*) {
    writeLimit(page_limit, page_graph);
}

void TMainForm::cpu_limitChange() {
    readLimit(cpu_limit, cpu_graph);
}
void TMainForm::ram_limitChange() {
    readLimit(ram_limit, ram_graph);
}
void TMainForm::page_limitChange() {
    readLimit(page_limit, page_graph);
}

void TMainForm::log_scale_cpuClick() {
    applyScale(log_scale_cpu, {cpu_graph, cpu_graph2});
}
void TMainForm::log_scale_memClick() {
    applyScale(log_scale_mem, {ram_graph, page_graph});
}
void TMainForm::log_scale_netClick() {
    applyScale(log_scale_net, {net_graph, net_graph2});
}
void TMainForm::log_scale_diskClick() {
    applyScale(log_scale_disk, {disk_read_graph, disk_write_graph, disk_rw_graph});
}
