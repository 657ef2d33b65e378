#pragma once
#include "app/pages/page.h"

// The System Overview page: composed from the current state each time it is chosen.
class TOverviewPage : public TPage {
public:
    using TPage::TPage;
    void build(PageBuilder& b) override;
    void selected() override { composeOverview(); }
    void composeOverview();
};
