// The tray's details window and the progress dialog as a screen reader meets them: named, their
// texts readable and not announced as unavailable.
#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include "app/accessible_names.h"
#include "app/tray/tray_info.h"
#include "app/windows/status_form.h"
#include "controls/htedit.h"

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
