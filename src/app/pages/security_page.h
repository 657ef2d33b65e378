#pragma once
#include "app/pages/page.h"

class QCheckBox;

// The Security Threats page.
class TSecurityPage : public TPage {
public:
    using TPage::TPage;
    void build(PageBuilder& b) override;

    QCheckBox* det_sec = nullptr;
    QCheckBox* ask_sec = nullptr;
};
