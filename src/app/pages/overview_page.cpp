// The System Overview page: composed from the current state each time it is chosen.
#include "app/main_form.h"
#include "app/pages/page_builder.h"

void TMainForm::buildOverviewPage(PageBuilder&) {}

// The overview's composition arrives with its view; until then the page shows its introduction.
void TMainForm::composeOverview() {}
