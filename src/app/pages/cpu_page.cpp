#include "app/pages/cpu_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include "app/drop_down_list.h"
#include "app/graph_links.h"
#include "app/main_form.h"
#include "app/pages/page_builder.h"
#include "app/ui_support.h"
#include "cycle/update_cycle.h"
#include "probe/psys_probe.h"
#include "run/run_context.h"
#include "settings/settings.h"
#include "text/text_values.h"
#include "watch/watcher.h"

void TCpuPage::build(PageBuilder& b) {
    const TScale lin = TScale::Linear;
    cpu_graph = b.graph(newMainGraph("cpu_graph", 137, {192, 80, 0}, lin, 60, true, 80));
    cpu_graph2 = b.graph(newMainGraph("cpu_graph2", 57, {192, 80, 0}, lin, 60, false, 75));
    c_pri_system =
        b.check(setting::c_pri_system,
                QT_TRANSLATE_NOOP("Pages", "Prioritize Desktop and System Tasks when CPU Usage exceeds"));
    cpu_limit = b.edit(setting::cpu_limit);
    c_high_app = b.check(setting::c_high_app, QT_TRANSLATE_NOOP("Pages", "Assign more CPU resources to"));
    c_low_app = b.check(setting::c_low_app, QT_TRANSLATE_NOOP("Pages", "Always run "));
    high_app = b.list(setting::high_app);
    low_app = b.list(setting::low_app);
    log_scale_cpu = b.check(setting::log_scale_cpu, QT_TRANSLATE_NOOP("Pages", "Logarithmic Scale"));
    b.row({c_pri_system, cpu_limit});
    b.row({c_high_app, high_app});
    // The rule reads as one sentence: "Always run" the chosen program "quietly in the background".
    b.row({c_low_app, low_app,
           new QLabel(QCoreApplication::translate("Pages", "quietly in the background"), b.page)});
    b.row({log_scale_cpu});

    // The rule lists offer the programs that have a window, read when a list opens.
    for (QComboBox* l : {high_app, low_app})
        static_cast<DropDownList*>(l)->onDropDown = [this] { runGuarded([this] { fillProgramLists(); }); };
    // The program-choice boxes switch their lists on and off.
    connect(c_high_app, &QCheckBox::toggled, high_app, &QWidget::setEnabled);
    connect(c_low_app, &QCheckBox::toggled, low_app, &QWidget::setEnabled);

    // Both graphs report the limit of the first one, which is the one the box drives.
    connect(cpu_graph, &TLGraph::OnLimitChange, this, &TCpuPage::cpu_graphLimitChange);
    connect(cpu_graph2, &TLGraph::OnLimitChange, this, &TCpuPage::cpu_graphLimitChange);
    connect(cpu_limit, &QLineEdit::textChanged, this, &TCpuPage::cpu_limitChange);
    connect(log_scale_cpu, &QCheckBox::toggled, this, &TCpuPage::log_scale_cpuClick);
    // The graphs start as the boxes stand.
    cpu_limitChange();
    log_scale_cpuClick();
}

void TCpuPage::cpu_graphLimitChange(TLGraph*) {
    writeLimit(cpu_limit, cpu_graph);
}
void TCpuPage::cpu_limitChange() {
    readLimit(cpu_limit, cpu_graph);
}
void TCpuPage::log_scale_cpuClick() {
    applyScale(log_scale_cpu, {cpu_graph, cpu_graph2});
}

void TCpuPage::addSecondPoints(const SecondPoints& p) {
    cpu_graph->Add(p.cpu);
}
void TCpuPage::addMinutePoints(const MinutePoints& p) {
    cpu_graph2->Add(p.cpu);
}

void TCpuPage::fillProgramLists() {
    PSysProbe& probe = run().watcher().probe();
    probe.update();
    QStringList items;
    for (const auto& child : probe.getRoot()->children) {
        if (child->type != P_PROCESS)
            continue;
        const auto& p = static_cast<const PProcess&>(*child);
        if (p.mainWindow >= 0)
            items << QString::fromStdString(lowerCase(p.path) + " (" + p.name + ")");
    }
    const std::pair<QComboBox*, ListKey> lists[] = {{high_app, setting::high_app},
                                                    {low_app, setting::low_app}};
    for (const auto& [list, key] : lists) {
        // The chosen text stays; only the choices are new.
        QString text = list->currentText();
        list->blockSignals(true);
        list->clear();
        list->addItems(items);
        list->setCurrentIndex(-1);
        list->setEditText(text);
        list->blockSignals(false);
        // The blocked signals told the settings nothing: the refill leaves no item chosen.
        form.settings().setList(key, list->currentIndex(), list->currentText().toStdString());
    }
}
