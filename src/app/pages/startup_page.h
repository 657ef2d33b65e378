#pragma once
#include "app/pages/page.h"

// The Startup page: the autostart list and the start-up time log.
class TStartupPage : public TPage {
public:
    using TPage::TPage;
    void build(PageBuilder& b) override;
    void selected() override { showStartupPage(); }
    // Refreshes the list and the log when the page is chosen.
    void showStartupPage();
};
