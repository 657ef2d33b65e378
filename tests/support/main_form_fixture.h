#pragma once
#include <QApplication>
#include <QDir>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/pages/anti_crash_page.h"
#include "app/pages/cpu_page.h"
#include "app/pages/disk_page.h"
#include "app/pages/internet_page.h"
#include "app/pages/memory_page.h"
#include "app/pages/popup_page.h"
#include "app/pages/security_page.h"
#include "app/ui_support.h"
#include "app/windows/options_form.h"
#include "app/windows/status_form.h"
#include "controls/img_button.h"
#include "controls/link_btn.h"
#include "controls/smenu.h"
#include "monitors/disk_info.h"
#include "monitors/net_info.h"
#include "monitors/sys_info.h"
#include "platform/sim/sim_platform.h"
#include "run/run_context.h"
#include "support/sim_loads.h"

// A left click as the user makes it: on a picture button the press fires, the release ends it.
inline void press(TImgButton* b) {
    b->MyMouseDown(Qt::LeftButton);
    b->MyMouseUp(Qt::LeftButton);
}
inline void press(TLinkBtn* b) {
    b->MyMouseDown(Qt::LeftButton);
}

// A main window on the simulated machine, with its files in a fresh folder and the user's
// message boxes recorded instead of shown.
class MainFormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        startRun(dir.path().toStdString());
        setMessageSink([this](MessageKind k, const std::string& t) { messages.push_back({k, t}); });
        form = std::make_unique<TMainForm>(startArg());
        options = std::make_unique<TOptionsForm>();
        form->attachOptionsForm(options.get());
        status = std::make_unique<TStatusForm>();
        form->StatusForm = status.get();
        form->InitTimer->stop();
        form->TrapTimer->stop();
    }
    void TearDown() override {
        form.reset();
        options.reset();
        status.reset();
        setMessageSink(nullptr);
    }
    virtual std::string startArg() const { return ""; }
    // Memory and page-file loads in whole percent on the simulated machine.
    void setMemoryLoad(int percent) { ::setMemoryLoad(sim, percent); }
    void setPageLoad(int percent) { ::setPageLoad(sim, percent); }
    std::string file(const char* name) const { return dir.filePath(name).toStdString(); }

    QTemporaryDir dir;
    ScopedSimPlatform plat;
    SimPlatform& sim = plat.sim;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TOptionsForm> options;
    std::unique_ptr<TStatusForm> status;
    std::vector<std::pair<MessageKind, std::string>> messages;
};
