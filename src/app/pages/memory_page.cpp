// The Memory page: the memory and page-file graphs, the automatic rules and RAM recovery.
#include <QCheckBox>
#include <QLineEdit>

#include "app/globals.h"
#include "app/graph_links.h"
#include "app/long_operation.h"
#include "app/main_form.h"
#include "app/own_priority.h"
#include "app/pages/page_builder.h"
#include "app/ui_support.h"
#include "controls/img_button.h"
#include "optimizers/ram_recovery.h"
#include "platform/processes.h"

void TMainForm::FreeRAMClick(QObject* Sender) {
    const bool deep = Sender && Sender == static_cast<QObject*>(DeepFreeRam);
    // The system's own paging must not be starved by the program while it claims memory.
    bool lowered = false;
    bool ran = runLongOperation(*this, ramRecoveryBusy_, {"Automatic RAM Recovery", AutoRecoveryActive},
                                [&](ProgressReport& report) {
                                    setOwnPriority(NORMAL_PRIORITY_CLASS);
                                    lowered = true;
                                    return recoverRam(report, deep);
                                });
    if (ran && lowered)
        setOwnPriority(HIGH_PRIORITY_CLASS);
}

void TMainForm::buildMemoryPage(PageBuilder& b) {
    const TScale lin = TScale::Linear;
    ram_graph = b.graph(newMainGraph("ram_graph", 97, {0, 176, 128}, lin, 100, true, 75));
    page_graph = b.graph(newMainGraph("page_graph", 81, {128, 176, 0}, lin, 100, true, 90));
    free_ram_auto =
        b.check("free_ram_auto", "Free RAM Automatically when Physical Memory Usage exceeds", false);
    ram_limit = b.edit("ram_limit", "75");
    alert_page = b.check("alert_page", "Alert when Page File Usage exceeds", false);
    page_limit = b.edit("page_limit", "90");
    ram_qk = b.edit("ram_qk", "CTRL+SHIFT+M", 110);
    use_ram_qk = b.check("use_ram_qk", "Enable RAM Recovery Quick Keys", true);
    log_scale_mem = b.check("log_scale_mem", "Logarithmic Scale", false);
    set_ram_qk = b.button("set_ram_qk", "Set Quick Keys");
    FreeRAM = b.button("FreeRAM", "Free RAM");
    DeepFreeRam = b.button("DeepFreeRam", "Deep RAM Recovery");
    b.row({free_ram_auto, ram_limit});
    b.row({alert_page, page_limit});
    b.row({use_ram_qk, ram_qk, set_ram_qk});
    b.row({log_scale_mem});
    b.row({FreeRAM, DeepFreeRam});
    for (TImgButton* button : {FreeRAM, DeepFreeRam})
        connect(button, &TImgButton::OnClick, this,
                [this](TImgButton* sender) { runGuarded([this, sender] { FreeRAMClick(sender); }); });
    connect(set_ram_qk, &TImgButton::OnClick, this, [this] { runGuarded([this] { set_ram_qkClick(); }); });
}
