// The Security Threats page.
#include <QCheckBox>

#include "app/main_form.h"
#include "app/pages/page_builder.h"

void TMainForm::buildSecurityPage(PageBuilder& b) {
    det_sec = b.check("det_sec", "Detect and Remove Security Threats", false);
    ask_sec = b.check("ask_sec", "Show Popup when Security Threat is Detected", false);
    b.row({det_sec});
    b.row({ask_sec});
}
