#pragma once
#include <QString>

#include "app/pages/page.h"

class THTEdit;
struct OverviewChoices;

// The System Overview page: a report of the machine and up to three recommended actions, each a
// link to the feature or page that carries it out. Composed from the current state each time
// the page is chosen and after a link's operation; it does not refresh by itself.
class TOverviewPage : public TPage {
public:
    using TPage::TPage;
    void build(PageBuilder& b) override;
    void selected() override { ShowSystemOverview(); }
    void ShowSystemOverview();
    // What a link of the report does, by its key.
    void system_infoLinkClick(const QString& key);
    // The choices the recommendations are made from, as the pages hold them now.
    OverviewChoices currentChoices() const;

    THTEdit* system_info = nullptr;

private:
    // Ticks a choice and shows the page that holds it, keeping the title and the report.
    void showPageOf(int menuIndex);
    // The caret at the start of the report and the report scrolled to its top.
    void caretToStart();
};
