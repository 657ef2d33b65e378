#pragma once
#include "app/pages/page.h"

class QCheckBox;
class QLineEdit;
class TImgButton;

// The Anti-Crash page: crash recovery, its quick keys and what it does.
class TAntiCrashPage : public TPage {
public:
    using TPage::TPage;
    void build(PageBuilder& b) override;
    // Crash recovery, from its button and its quick key.
    void run_crash_recoveryClick();

    QCheckBox* crash_recovery = nullptr;
    QCheckBox* quick_keys = nullptr;
    QLineEdit* quick = nullptr;
    QCheckBox* restart_shell = nullptr;
    TImgButton* run_crash_recovery = nullptr;
    TImgButton* set_qkeys = nullptr;

private:
    bool crashRecoveryBusy_ = false;
};
