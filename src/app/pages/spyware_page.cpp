#include "app/pages/spyware_page.h"

void TSpywarePage::build(PageBuilder&) {}
