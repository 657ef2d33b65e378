#include "app/pages/security_page.h"

#include <QCheckBox>

#include "app/pages/page_builder.h"

void TSecurityPage::build(PageBuilder& b) {
    det_sec = b.check("det_sec", "Detect and Remove Security Threats");
    ask_sec = b.check("ask_sec", "Show Popup when Security Threat is Detected");
    b.row({det_sec});
    b.row({ask_sec});
}
