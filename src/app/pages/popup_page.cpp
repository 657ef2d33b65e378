// The Popup Blocker page.
#include <QCheckBox>

#include "app/main_form.h"
#include "app/pages/page_builder.h"

void TMainForm::buildPopupPage(PageBuilder& b) {
    block_pops = b.check("block_pops", "Enable Popup Blocking", false);
    allow_pops = b.check("allow_pops", "Allow Selected Popups", false);
    b.row({block_pops});
    b.row({allow_pops});
}
