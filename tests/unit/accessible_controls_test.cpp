// The program's own controls as assistive technology and the keyboard meet them: roles, names,
// states and actions of the buttons, links, side menu and graphs; Space, Enter and the arrows;
// the names fields take from their captions; the links of a report reached by Tab.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "controls/aa_label.h"
#include "controls/accessible_controls.h"
#include "controls/htedit.h"
#include "controls/img_button.h"
#include "controls/lgraph.h"
#include "controls/link_btn.h"
#include "controls/smenu.h"

namespace {

QAccessibleInterface* ifaceOf(QObject* o) {
    installAccessibleControls();
    return QAccessible::queryAccessibleInterface(o);
}

void key(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false) {
    QPointer<QWidget> alive(w);
    QKeyEvent press(QEvent::KeyPress, k, mods, QString(), repeat);
    QCoreApplication::sendEvent(w, &press);
    if (!alive)
        return;
    QKeyEvent release(QEvent::KeyRelease, k, mods, QString(), repeat);
    QCoreApplication::sendEvent(w, &release);
}

void press(QAccessibleInterface* i) {
    auto* a = i->actionInterface();
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->actionNames().contains(QAccessibleActionInterface::pressAction()));
    a->doAction(QAccessibleActionInterface::pressAction());
}

// The program installs its interfaces before it makes a window; so does every test here, since
// Qt keeps the first interface it made for a control.
class AccessibleControls : public ::testing::Test {
protected:
    void SetUp() override { installAccessibleControls(); }
};

} // namespace

TEST_F(AccessibleControls, RolesAndNamesOfEachControl) {
    QWidget page;
    auto* button = new TImgButton(&page, "FreeRAM");
    button->setCaption("Free RAM");
    auto* link = new TLinkBtn(&page, "Options");
    link->setCaption("Options");
    auto* label = new TAALabel(&page, "title");
    label->setCaption("  System Overview");
    auto* menu = new TSMenu(&page);
    auto* graph = new TLGraph(&page);
    graph->setObjectName("cpu_graph");
    graph->setAccessibleName("CPU Usage");
    auto* named = new TImgButton(&page, "x");
    named->setCaption("X");
    named->setAccessibleName("Exit");
    const struct {
        QObject* control;
        QAccessible::Role role;
        const char* name;
    } cases[] = {
        {button, QAccessible::Button, "Free RAM"},
        {link, QAccessible::Link, "Options"},
        {label, QAccessible::StaticText, "System Overview"},
        {menu, QAccessible::PageTabList, "Pages"},
        {graph, QAccessible::Chart, "CPU Usage"},
        {named, QAccessible::Button, "Exit"},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* i = ifaceOf(c.control);
        ASSERT_NE(i, nullptr) << c.name;
        EXPECT_EQ(i->role(), c.role) << c.name;
        EXPECT_EQ(i->text(QAccessible::Name), QString(c.name));
    }
    // The caption as it is now, not as it was when the interface was made.
    button->setCaption("Close");
    EXPECT_EQ(ifaceOf(button)->text(QAccessible::Name), "Close");
}

TEST_F(AccessibleControls, PressActionRunsAfterTheAnswer) {
    QWidget page;
    auto* button = new TImgButton(&page, "FreeRAM");
    auto* link = new TLinkBtn(&page, "Help");
    int buttonClicks = 0, linkClicks = 0;
    QObject::connect(button, &TImgButton::OnClick, [&] {
        ++buttonClicks;
        // Shown pressed while the handler runs, as with the mouse.
        EXPECT_TRUE(button->pressed());
    });
    QObject::connect(link, &TLinkBtn::OnClick, [&] { ++linkClicks; });
    press(ifaceOf(button));
    press(ifaceOf(link));
    // The bus's caller gets its answer before a long handler starts.
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_EQ(linkClicks, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(linkClicks, 1);
    EXPECT_FALSE(button->pressed());
    // A disabled button cannot be pressed this way either.
    button->setEnabled(false);
    press(ifaceOf(button));
    QCoreApplication::processEvents();
    EXPECT_EQ(buttonClicks, 1);
}

TEST_F(AccessibleControls, ButtonDeletedByItsHandlerIsLeftAlone) {
    auto* page = new QWidget;
    auto* button = new TImgButton(page, "Close");
    QPointer<TImgButton> alive(button);
    QObject::connect(button, &TImgButton::OnClick, [&] { delete page; });
    key(button, Qt::Key_Space);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(AccessibleControls, KeysPressButtonsAndLinks) {
    QWidget page;
    auto* button = new TImgButton(&page, "FreeRAM");
    auto* link = new TLinkBtn(&page, "Help");
    EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(link->focusPolicy(), Qt::StrongFocus);
    int clicks = 0;
    QObject::connect(button, &TImgButton::OnClick, [&] { ++clicks; });
    QObject::connect(link, &TLinkBtn::OnClick, [&] { ++clicks; });
    const struct {
        QWidget* w;
        int key;
        Qt::KeyboardModifiers mods;
        bool repeat;
        int clicks;
    } cases[] = {
        {button, Qt::Key_Space, Qt::NoModifier, false, 1},
        {button, Qt::Key_Return, Qt::NoModifier, false, 1},
        {button, Qt::Key_Enter, Qt::KeypadModifier, false, 1},
        {button, Qt::Key_Space, Qt::ControlModifier, false, 0},
        {button, Qt::Key_Space, Qt::NoModifier, true, 0},
        {button, Qt::Key_A, Qt::NoModifier, false, 0},
        {link, Qt::Key_Return, Qt::NoModifier, false, 1},
        {link, Qt::Key_Space, Qt::AltModifier, false, 0},
    };
    for (const auto& c : cases) {
        clicks = 0;
        key(c.w, c.key, c.mods, c.repeat);
        EXPECT_EQ(clicks, c.clicks) << c.key << " " << int(c.mods);
    }
}

TEST_F(AccessibleControls, SideMenuIsAListOfPageTabs) {
    QWidget page;
    auto* menu = new TSMenu(&page);
    menu->resize(120, 4 * 30);
    menu->setItemHeight(30);
    menu->setMenuItems({"Overview", "CPU", "Memory", "Disk"});
    menu->setItemIndex(0);
    std::vector<int> opened;
    QObject::connect(menu, &TSMenu::OnClick, [&](TSMenu* m) { opened.push_back(m->ItemIndex()); });
    QAccessibleInterface* i = ifaceOf(menu);
    ASSERT_EQ(i->childCount(), 4);
    for (int n = 0; n < 4; ++n) {
        QAccessibleInterface* tab = i->child(n);
        ASSERT_NE(tab, nullptr);
        EXPECT_EQ(tab->role(), QAccessible::PageTab);
        EXPECT_EQ(tab->text(QAccessible::Name), menu->MenuItems()[n]);
        EXPECT_EQ(tab->state().selected, n == 0) << n;
        EXPECT_EQ(i->indexOfChild(tab), n);
        EXPECT_EQ(tab->parent(), i);
    }
    EXPECT_EQ(i->child(4), nullptr);
    EXPECT_EQ(i->child(-1), nullptr);

    // The keyboard starts at the open page, moves with the arrows and opens with Enter; the
    // arrows stop at either end.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(menu, &in);
    EXPECT_EQ(menu->hoverRow(), 1);
    key(menu, Qt::Key_Up);
    EXPECT_EQ(menu->hoverRow(), 1);
    key(menu, Qt::Key_Down);
    key(menu, Qt::Key_Down);
    EXPECT_TRUE(opened.empty()) << "moving the cursor opens nothing";
    key(menu, Qt::Key_Return);
    EXPECT_EQ(opened, std::vector<int>{2});
    key(menu, Qt::Key_End);
    key(menu, Qt::Key_Down);
    EXPECT_EQ(menu->hoverRow(), 4);
    key(menu, Qt::Key_Space);
    EXPECT_EQ(opened, (std::vector<int>{2, 3}));
    // Enter on the open page opens nothing again.
    key(menu, Qt::Key_Return);
    EXPECT_EQ(opened.size(), 2u);

    // A tab's press action opens its page once the answer has gone.
    press(i->child(1));
    EXPECT_EQ(opened.size(), 2u);
    QCoreApplication::processEvents();
    EXPECT_EQ(opened, (std::vector<int>{2, 3, 1}));
    EXPECT_TRUE(i->child(1)->state().selected);
    EXPECT_FALSE(i->child(3)->state().selected);

    // Fewer items: the tabs past the end are gone.
    menu->setMenuItems({"Overview"});
    EXPECT_EQ(i->childCount(), 1);
}

// A reader on the side menu hears the row the keyboard is on: the menu gives it as its focused
// child (and tells the bridge so, which the Orca test hears), from the open page on.
TEST_F(AccessibleControls, SideMenuTellsTheRowTheKeyboardIsOn) {
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* menu = new TSMenu(&window);
    menu->setGeometry(0, 30, 120, 3 * 30);
    menu->setItemHeight(30);
    menu->setMenuItems({"Overview", "CPU", "Memory"});
    menu->setItemIndex(1);
    window.show();
    QApplication::setActiveWindow(&window);
    before->setFocus(Qt::OtherFocusReason);
    QAccessibleInterface* i = ifaceOf(menu);
    EXPECT_EQ(i->focusChild(), nullptr);
    menu->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    ASSERT_TRUE(menu->hasFocus());
    EXPECT_EQ(i->focusChild(), i->child(1));
    EXPECT_TRUE(i->child(1)->state().focused);
    EXPECT_FALSE(i->child(0)->state().focused);
    key(menu, Qt::Key_Down);
    EXPECT_EQ(i->focusChild(), i->child(2));
    key(menu, Qt::Key_Home);
    EXPECT_EQ(i->focusChild(), i->child(0));
    EXPECT_TRUE(i->child(1)->state().selected) << "moving the row opens nothing";
    // Without the focus no row is focused, wherever the pointer is.
    before->setFocus(Qt::OtherFocusReason);
    menu->MyMouseMove(70);
    EXPECT_EQ(i->focusChild(), nullptr);
    EXPECT_FALSE(i->child(2)->state().focused);
}

TEST_F(AccessibleControls, GraphTellsItsValueAndLimit) {
    TLGraph graph;
    graph.setAccessibleName("CPU Usage");
    graph.setShowLimit(true);
    graph.setLimit(80);
    QAccessibleInterface* i = ifaceOf(&graph);
    EXPECT_EQ(i->text(QAccessible::Description), "CPU Usage 0 %, limit 80 %");
    graph.Add(23.4f);
    EXPECT_EQ(i->text(QAccessible::Description), "CPU Usage 23 %, limit 80 %");
    ASSERT_NE(i->valueInterface(), nullptr);
    EXPECT_EQ(i->valueInterface()->currentValue().toInt(), 23);
    EXPECT_EQ(i->valueInterface()->maximumValue().toInt(), 100);
    // A point above the scale reads as the scale's top; without a limit line, no limit is said.
    graph.Add(150.f);
    graph.setShowLimit(false);
    EXPECT_EQ(i->text(QAccessible::Description), "CPU Usage 100 %");
}

TEST_F(AccessibleControls, FieldsAreNamedAfterTheirCaptions) {
    QWidget page;
    auto* rule = new QCheckBox("Always run ", &page);
    auto* list = new QComboBox(&page);
    auto* readCaption = new QLabel("Maximum &Read Speed:", &page);
    auto* read = new QLineEdit(&page);
    auto* unit = new QLabel("MB/s", &page);
    auto* kept = new QLineEdit(&page);
    kept->setAccessibleName("Connection Speed");
    auto* box = new QWidget(&page);
    auto* heading = new QLabel("Recent Startup Times", box);
    auto* tree = new QTreeWidget(box);
    auto* orphanHolder = new QWidget(&page);
    auto* orphan = new QLineEdit(orphanHolder);
    (void)rule;
    (void)readCaption;
    (void)unit;
    (void)heading;
    nameFieldsFromCaptions(&page);
    EXPECT_EQ(list->accessibleName(), "Always run");
    EXPECT_EQ(read->accessibleName(), "Maximum Read Speed");
    EXPECT_EQ(kept->accessibleName(), "Connection Speed");
    EXPECT_EQ(tree->accessibleName(), "Recent Startup Times");
    // A caption in another box never names a field: nothing is better than a wrong name.
    EXPECT_EQ(orphan->accessibleName(), "");
}

// Tab as the window gets it: to whichever control has the focus.
void tab(bool forward = true) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    key(w, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
}

TEST_F(AccessibleControls, TabWalksTheLinksOfAReport) {
    QWidget window;
    auto* before = new QLineEdit(&window);
    THTEdit* view = new THTEdit(&window);
    auto* after = new QLineEdit(&window);
    view->resize(300, 200);
    view->move(0, 30);
    after->move(0, 240);
    window.show();
    QApplication::setActiveWindow(&window);
    view->Write("System Overview", 1);
    view->Break(0);
    view->Write("Free RAM", 5, "free_ram");
    view->Write(" and ", 3);
    view->Write("Optimize", 5, "opt_inet");
    QStringList pressed;
    view->OnLinkClick = [&](const QString& k) { pressed << k; };

    before->setFocus(Qt::OtherFocusReason);
    tab(); // into the view: its first link
    ASSERT_TRUE(view->hasFocus());
    EXPECT_EQ(view->keyboardLink(), 0);
    EXPECT_EQ(view->textCursor().selectedText(), "Free RAM");
    key(view, Qt::Key_Return);
    tab();
    EXPECT_EQ(view->keyboardLink(), 1);
    key(view, Qt::Key_Space);
    EXPECT_EQ(pressed, (QStringList{"free_ram", "opt_inet"}));
    // Past the last link, Tab leaves the view; Shift+Tab comes back to the last link.
    tab();
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(view->keyboardLink(), -1);
    tab(false);
    ASSERT_TRUE(view->hasFocus());
    EXPECT_EQ(view->keyboardLink(), 1);
    tab(false);
    EXPECT_EQ(view->keyboardLink(), 0);
    tab(false);
    EXPECT_TRUE(before->hasFocus());

    // Links whose text is gone are passed over, and Enter then presses nothing.
    view->Clear();
    view->Write("Nothing to do", 3);
    tab();
    ASSERT_TRUE(view->hasFocus());
    EXPECT_EQ(view->keyboardLink(), -1);
    key(view, Qt::Key_Return);
    EXPECT_EQ(pressed.size(), 2);
}
