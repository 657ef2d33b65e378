#include "app/pages/overview_page.h"

void TOverviewPage::build(PageBuilder&) {}

// The overview's composition arrives with its view; until then the page shows its introduction.
void TOverviewPage::composeOverview() {}
