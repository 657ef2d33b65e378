#pragma once
#include "app/pages/page.h"

class QCheckBox;
class QLineEdit;
class TImgButton;
class TLGraph;

// The Memory page: the memory and page-file graphs, the automatic rules and RAM recovery.
class TMemoryPage : public TPage {
public:
    using TPage::TPage;
    void build(PageBuilder& b) override;
    void addSecondPoints(const SecondPoints& p) override;

    // The graphs, their limit boxes and "Logarithmic Scale" follow each other.
    void ram_graphLimitChange(TLGraph* Sender);
    void page_graphLimitChange(TLGraph* Sender);
    void ram_limitChange();
    void page_limitChange();
    void log_scale_memClick();

    QCheckBox* free_ram_auto = nullptr;
    QLineEdit* ram_limit = nullptr;
    QCheckBox* alert_page = nullptr;
    QLineEdit* page_limit = nullptr;
    QLineEdit* ram_qk = nullptr;
    QCheckBox* use_ram_qk = nullptr;
    QCheckBox* log_scale_mem = nullptr;
    TImgButton* set_ram_qk = nullptr;
    TImgButton* FreeRAM = nullptr;
    TImgButton* DeepFreeRam = nullptr;
    TLGraph* ram_graph = nullptr;
    TLGraph* page_graph = nullptr;
};
