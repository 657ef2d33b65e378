// The CPU page: the load graphs and the process priority rules' choices.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "app/drop_down_list.h"
#include "app/graph_links.h"
#include "app/main_form.h"
#include "app/pages/page_builder.h"
#include "app/ui_support.h"

void TMainForm::buildCpuPage(PageBuilder& b) {
    const TScale lin = TScale::Linear;
    cpu_graph = b.graph(newMainGraph("cpu_graph", 137, {192, 80, 0}, lin, 60, true, 80));
    cpu_graph2 = b.graph(newMainGraph("cpu_graph2", 57, {192, 80, 0}, lin, 60, false, 75));
    c_pri_system =
        b.check("c_pri_system", "Prioritize Windows System Functions when CPU Usages exceeds", true);
    cpu_limit = b.edit("cpu_limit", "80");
    c_high_app = b.check("c_high_app", "Assign more CPU resources to", false);
    c_low_app = b.check("c_low_app", "Always run ", false);
    high_app = b.list("high_app", {}, true, false);
    low_app = b.list("low_app", {}, true, false);
    log_scale_cpu = b.check("log_scale_cpu", "Logarithmic Scale", false);
    b.row({c_pri_system, cpu_limit});
    b.row({c_high_app, high_app});
    b.row({c_low_app, low_app});
    b.row({log_scale_cpu});

    // The rule lists offer the programs that have a window, read when a list opens.
    for (QComboBox* l : {high_app, low_app})
        static_cast<DropDownList*>(l)->onDropDown = [this] { runGuarded([this] { fillProgramLists(); }); };
    // The program-choice boxes switch their lists on and off.
    connect(c_high_app, &QCheckBox::toggled, high_app, &QWidget::setEnabled);
    connect(c_low_app, &QCheckBox::toggled, low_app, &QWidget::setEnabled);
}
