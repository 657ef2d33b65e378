// The Spywares and Adwares page: the scanner's list and its buttons.
#include "app/main_form.h"
#include "app/pages/page_builder.h"

void TMainForm::buildSpywarePage(PageBuilder&) {}
