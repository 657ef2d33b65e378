#include "app/pages/popup_page.h"

#include <QCheckBox>

#include "app/pages/page_builder.h"
#include "cycle/update_cycle.h"

void TPopupPage::build(PageBuilder& b) {
    block_pops = b.check("block_pops", "Enable Popup Blocking");
    allow_pops = b.check("allow_pops", "Allow Selected Popups");
    b.row({block_pops});
    b.row({allow_pops});
}

void TPopupPage::readChoices(CycleChoices& c) const {
    c.blockPopups = block_pops->isChecked();
    c.allowPopups = allow_pops->isChecked();
}
