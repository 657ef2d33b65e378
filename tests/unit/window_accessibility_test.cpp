// The tray's details window and the progress dialog as a screen reader meets them: named, their
// texts readable and not announced as unavailable; and the pages' Tab order, which follows their rows.
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "app/accessible_names.h"
#include "app/tray/tray_info.h"
#include "app/windows/status_form.h"
#include "controls/htedit.h"
#include "support/main_form_fixture.h"

namespace {
QAccessibleInterface* face(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}
} // namespace

TEST(WindowAccessibility, TrayDetailsAreANamedDialogWithReadableFigures) {
    installWindowRoles();
    TTrayInfo tray;
    tray.setLines("CPU Usage: 23%\nMemory Usage: 41%");
    tray.show();
    QAccessibleInterface* window = face(&tray);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    EXPECT_EQ(window->text(QAccessible::Name), "Velocitrone");
    QAccessibleInterface* text = face(tray.out);
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->state().disabled) << "the figures would be read as unavailable";
    EXPECT_TRUE(text->state().readOnly);
    EXPECT_EQ(text->text(QAccessible::Value), "CPU Usage: 23%\nMemory Usage: 41%");
    // Still out of the keyboard's way and not selectable.
    EXPECT_EQ(tray.out->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(tray.out->textInteractionFlags(), Qt::NoTextInteraction);
    tray.hide();
}

TEST(WindowAccessibility, ProgressReportIsNamedAfterTheRunningOperation) {
    TStatusForm status;
    for (const char* title : {"Automatic RAM Recovery", "Startup Optimizer"}) {
        status.title->setText(title);
        QAccessibleInterface* report = face(status.info);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->text(QAccessible::Name), title);
    }
}

namespace {
// The page's controls in the order Tab reaches them, by object name, whether or not the choices
// leave them enabled now; the introduction box, always disabled, is never a stop, and a list's
// own text box is its list's stop.
std::vector<std::string> tabStops(QWidget* page) {
    std::vector<std::string> out;
    QWidget* w = page;
    do {
        w = w->nextInFocusChain();
        if (page->isAncestorOf(w) && w->objectName() != "intro" && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy() && !qobject_cast<QComboBox*>(w->parentWidget()) && !w->objectName().isEmpty())
            out.push_back(w->objectName().toStdString());
    } while (w != page);
    return out;
}
} // namespace

TEST_F(MainFormFixture, TabFollowsThePagesRowsInReadingOrder) {
    EXPECT_EQ(tabStops(form->Pages->widget(1)),
              (std::vector<std::string>{"c_pri_system", "cpu_limit", "c_high_app", "high_app", "c_low_app",
                                        "low_app", "log_scale_cpu"}));
    EXPECT_EQ(
        tabStops(form->Pages->widget(2)),
        (std::vector<std::string>{"free_ram_auto", "ram_limit", "alert_page", "page_limit", "use_ram_qk",
                                  "ram_qk", "set_ram_qk", "log_scale_mem", "FreeRAM", "DeepFreeRam"}));
}
