/*
 * Builds usage graphs with one shared look and passes values between a graph and its boxes. A
 * limit goes out as text through writeLimit and comes back through readLimit, while applyScale
 * puts one check box's choice on several graphs. No state is kept between calls; each works on the
 * widgets it is given.
 */
#include "app/graph_links.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>

#include "text/text_values.h"

namespace {
// What a screen reader calls each graph of the pages.
const char* graphTitle(const char* name) {
    // QT_TRANSLATE_NOOP only marks a title for translation. The lookup happens in newMainGraph,
    // which has to name the same "Accessibility" context or the titles stay English.
    static const struct {
        const char* name;
        const char* title;
    } titles[] = {
        {"cpu_graph", QT_TRANSLATE_NOOP("Accessibility", "CPU Usage")},
        {"cpu_graph2", QT_TRANSLATE_NOOP("Accessibility", "CPU Usage per Minute")},
        {"ram_graph", QT_TRANSLATE_NOOP("Accessibility", "RAM Usage")},
        {"page_graph", QT_TRANSLATE_NOOP("Accessibility", "Page File Usage")},
        {"net_graph", QT_TRANSLATE_NOOP("Accessibility", "Network Usage")},
        {"net_graph2", QT_TRANSLATE_NOOP("Accessibility", "Network Usage per Minute")},
        {"disk_read_graph", QT_TRANSLATE_NOOP("Accessibility", "Disk Read Load")},
        {"disk_write_graph", QT_TRANSLATE_NOOP("Accessibility", "Disk Write Load")},
        {"disk_rw_graph", QT_TRANSLATE_NOOP("Accessibility", "Disk Load per Minute")},
    };
    for (const auto& t : titles)
        if (qstrcmp(t.name, name) == 0)
            return t.title;
    // A name outside the table becomes its own title, so the accessible name is not left empty.
    return name;
}
} // namespace

TLGraph* newMainGraph(const char* name, int height, QColor graphColor, TScale scale, int duration,
                      bool showLimit, int limit) {
    // Created without a parent: the caller must give it one or delete it.
    auto* g = new TLGraph;
    g->setObjectName(name);
    g->setAccessibleName(QCoreApplication::translate("Accessibility", graphTitle(name)));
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

void writeLimit(QLineEdit* box, const TLGraph* graph) {
    box->setText(QString::number(graph->Limit()));
}

void readLimit(const QLineEdit* box, TLGraph* graph) {
    // Unreadable text becomes -1 and, like a typed -5, leaves the limit unchanged; 0 is accepted.
    int v = StrToIntDef(box->text().toStdString(), -1);
    if (v >= 0)
        graph->setLimit(v); // clamped to 100 by the graph
}

void applyScale(const QCheckBox* box, std::initializer_list<TLGraph*> graphs) {
    for (TLGraph* g : graphs)
        g->setScale(box->isChecked() ? TScale::Square : TScale::Linear);
}
