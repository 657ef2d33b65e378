#include "app/pages/startup_page.h"

void TStartupPage::build(PageBuilder&) {}

// The list and the log arrive with the startup manager; until then there is nothing to refresh.
void TStartupPage::showStartupPage() {}
