#pragma once
#include "app/pages/page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class TLGraph;

// The CPU page: the load graphs and the process priority rules' choices.
class TCpuPage : public TPage {
public:
    using TPage::TPage;
    void build(PageBuilder& b) override;
    void addSecondPoints(const SecondPoints& p) override;
    void addMinutePoints(const MinutePoints& p) override;

    // The programs with a main window, as the choices of high_app and low_app.
    void fillProgramLists();
    // The graphs, their limit box and "Logarithmic Scale" follow each other.
    void cpu_graphLimitChange(TLGraph* Sender);
    void cpu_limitChange();
    void log_scale_cpuClick();

    QCheckBox* c_pri_system = nullptr;
    QLineEdit* cpu_limit = nullptr;
    QCheckBox* c_high_app = nullptr;
    QCheckBox* c_low_app = nullptr;
    QComboBox* high_app = nullptr;
    QComboBox* low_app = nullptr;
    QCheckBox* log_scale_cpu = nullptr;
    // One-second points; one-minute points on the second.
    TLGraph* cpu_graph = nullptr;
    TLGraph* cpu_graph2 = nullptr;
};
