#pragma once
#include "app/pages/page.h"

class QCheckBox;

// The Popup Blocker page.
class TPopupPage : public TPage {
public:
    using TPage::TPage;
    void build(PageBuilder& b) override;
    void readChoices(CycleChoices& c) const override;

    QCheckBox* block_pops = nullptr;
    QCheckBox* allow_pops = nullptr;
};
