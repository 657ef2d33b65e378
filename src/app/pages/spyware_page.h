#pragma once
#include "app/pages/page.h"

// The Spywares and Adwares page: the scanner's list and its buttons.
class TSpywarePage : public TPage {
public:
    using TPage::TPage;
    void build(PageBuilder& b) override;
};
