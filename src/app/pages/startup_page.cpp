// The Startup page: the autostart list and the start-up time log.
#include "app/main_form.h"
#include "app/pages/page_builder.h"

void TMainForm::buildStartupPage(PageBuilder&) {}

// Refreshes the list and the log when the page is chosen; arrives with the startup list.
void TMainForm::showStartupPage() {}
