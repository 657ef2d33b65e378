// Accessible interfaces of the program's own controls, carried to AT-SPI by Qt's bridge.
#include "controls/accessible_controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>
#include <vector>

#include "controls/aa_label.h"
#include "controls/img_button.h"
#include "controls/lgraph.h"
#include "controls/link_btn.h"
#include "controls/smenu.h"

namespace {

// An action asked for over the bus runs after the answer has gone back, so a long operation
// behind a button (Free RAM) never keeps the screen reader waiting for its reply.
template <typename F> void later(QObject* target, F f) {
    // A zero timer fires on the next pass of the event loop. With target as its context, the call
    // is dropped if target is destroyed first.
    QTimer::singleShot(0, target, std::move(f));
}

// A name set with setAccessibleName wins over the text on screen, which is used trimmed.
QString ownName(const QWidget* w, const QString& shown) {
    const QString set = w->accessibleName();
    return set.isEmpty() ? shown.trimmed() : set;
}

class AccessibleImgButton : public QAccessibleWidget {
public:
    explicit AccessibleImgButton(TImgButton* b) : QAccessibleWidget(b, QAccessible::Button) {
        // The signal is looked up by this text, so it must keep matching the signature declared in
        // TImgButton.
        addControllingSignal(QStringLiteral("OnClick(TImgButton*)"));
    }
    TImgButton* button() const { return static_cast<TImgButton*>(widget()); }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? ownName(button(), button()->Caption()) : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->pressed();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action != pressAction())
            return;
        // The button may be deleted between the request and the timer; the QPointer is then null
        // and nothing is clicked. The interface itself is not captured, as it may be gone too.
        QPointer<TImgButton> b = button();
        later(b, [b] {
            if (b)
                b->click();
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {QStringLiteral("Space")}; }
};

// A link with a caption is a link; one that shows only an icon (the frame's close, minimise and
// stay-on-top) is a push button named by its tooltip.
class AccessibleLinkBtn : public QAccessibleWidget {
public:
    explicit AccessibleLinkBtn(TLinkBtn* l) : QAccessibleWidget(l, QAccessible::Link) {}
    TLinkBtn* link() const { return static_cast<TLinkBtn*>(widget()); }
    bool iconOnly() const { return link()->Caption().trimmed().isEmpty(); }
    // Worked out at each query instead of using the role given to the constructor, so a link whose
    // caption is set or cleared later changes its role, its name source and its linked state
    // together.
    QAccessible::Role role() const override { return iconOnly() ? QAccessible::Button : QAccessible::Link; }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return ownName(link(), iconOnly() ? link()->toolTip() : link()->Caption());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = !iconOnly();
        s.hotTracked = link()->hovered();
        return s;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action != pressAction())
            return;
        QPointer<TLinkBtn> l = link();
        later(l, [l] {
            if (l)
                l->click();
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {QStringLiteral("Return")}; }
};

class AccessibleAALabel : public QAccessibleWidget {
public:
    explicit AccessibleAALabel(TAALabel* l) : QAccessibleWidget(l, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        auto* l = static_cast<TAALabel*>(widget());
        return t == QAccessible::Name ? ownName(l, l->Caption()) : QAccessibleWidget::text(t);
    }
};

// A graph: a chart whose value is its newest point, described with its limit where it shows one.
class AccessibleGraph : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleGraph(TLGraph* g) : QAccessibleWidget(g, QAccessible::Chart) {}
    TLGraph* graph() const { return static_cast<TLGraph*>(widget()); }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return ownName(graph(), graph()->objectName());
        // Takes the name through text(), so a name set with setAccessibleName also appears in the
        // description.
        if (t == QAccessible::Description)
            return describeGraph(text(QAccessible::Name), latest(), graph()->ShowLimit(), graph()->Limit());
        if (t == QAccessible::Value)
            return QString::number(latest());
        return QAccessibleWidget::text(t);
    }
    // The value interface is a second base class, so the cast must produce the address of that
    // part before it becomes a void pointer. Other interfaces, the actions among them, come from
    // QAccessibleWidget.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QVariant currentValue() const override { return latest(); }
    // The value comes from the samples, so a reader's attempt to set it is ignored.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    // The newest sample, held to the 0 to 100 that minimumValue and maximumValue announce and then
    // rounded: 42.5 gives 43, 130 gives 100, and a graph without samples gives 0.
    int latest() const {
        const auto& s = graph()->samples();
        return s.empty() ? 0 : int(std::lround(std::clamp(double(s.back()), 0.0, 100.0)));
    }
};

// One row of the side menu: a page tab, chosen by its action.
class AccessibleMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleMenuItem(TSMenu* menu, int index) : menu_(menu), index_(index) {}
    // Checked anew each time, because the menu may be deleted or its list of items shortened while
    // a reader still holds this row.
    bool isValid() const override { return menu_ && index_ < menu_->MenuItems().size(); }
    // A row is painted by the menu and has no QObject of its own, so Qt cannot tie this
    // interface's life to an object; AccessibleMenu registers and deletes it by id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return menu_ ? menu_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid() || t != QAccessible::Name)
            return {};
        return menu_->MenuItems()[index_].trimmed();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const int h = menu_->ItemHeight();
        // Rows are stacked from the menu's top edge: with an item height of 30, index 2 covers y
        // 60 to 89, moved to screen coordinates.
        return QRect(menu_->mapToGlobal(QPoint(0, index_ * h)), QSize(menu_->width(), h));
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = menu_->ItemIndex() == index_;
        s.checked = s.selected;
        // hoverRow counts from 1, with 0 for no row, while index_ counts from 0: the row with
        // index 2 has the focus when hoverRow is 3.
        s.focused = menu_->hasFocus() && menu_->hoverRow() == index_ + 1;
        s.invisible = !menu_->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // This class does not derive from QAccessibleWidget, so the action interface has to be
        // offered here for a reader to find doAction.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action != pressAction() || !menu_)
            return;
        QPointer<TSMenu> m = menu_;
        // The index is copied, since this interface may be deleted before the delayed call runs.
        int i = index_;
        later(m, [m, i] {
            if (m)
                m->chooseItem(i);
        });
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<TSMenu> menu_;
    int index_;
};

// The side menu as a list of page tabs. Its rows are made on demand by child() and stay registered
// with Qt until this interface goes, so a reader that asks twice for a row gets the same
// interface.
class AccessibleMenu : public QAccessibleWidget {
public:
    explicit AccessibleMenu(TSMenu* m) : QAccessibleWidget(m, QAccessible::PageTabList) {}
    // The rows have no QObject whose end would remove them from Qt's registry, so they are deleted
    // here.
    ~AccessibleMenu() override {
        for (QAccessible::Id id : items_)
            QAccessible::deleteAccessibleInterface(id);
    }
    TSMenu* menu() const { return static_cast<TSMenu*>(widget()); }
    int childCount() const override { return int(menu()->MenuItems().size()); }
    QAccessibleInterface* child(int i) const override {
        if (i < 0 || i >= childCount())
            return nullptr;
        // Fills the list without gaps, so that position i always holds row i: asking for row 3
        // first creates rows 0 to 3. Entries are not removed when the menu gets shorter; they
        // report themselves invalid through isValid.
        while (int(items_.size()) <= i)
            items_.push_back(
                QAccessible::registerAccessibleInterface(new AccessibleMenuItem(menu(), int(items_.size()))));
        return QAccessible::accessibleInterface(items_[size_t(i)]);
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        // Looks only at rows already made, as a row that was never handed out cannot be the one
        // asked about.
        for (int i = 0; i < int(items_.size()); ++i)
            if (QAccessible::accessibleInterface(items_[size_t(i)]) == c)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const int h = menu()->ItemHeight();
        // Keeps the division below from dividing by zero. With a height of 30, a point at y 65
        // falls in row 2; a point below the last row gets null from child().
        if (h <= 0)
            return nullptr;
        QPoint p = menu()->mapFromGlobal(QPoint(x, y));
        return menu()->rect().contains(p) ? child(p.y() / h) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        // Turns the 1-based hoverRow into the 0-based index child() expects.
        return menu()->hasFocus() && menu()->hoverRow() > 0 ? child(menu()->hoverRow() - 1) : nullptr;
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? ownName(menu(), QCoreApplication::translate("Accessibility", "Pages"))
                                      : QAccessibleWidget::text(t);
    }

private:
    // Mutable because child() is const in Qt's interface and still has to add rows.
    mutable std::vector<QAccessible::Id> items_;
};

// Ignores the class name and asks the object itself, so classes derived from these controls are
// served as well. Null leaves the object to other factories and Qt's own interfaces.
QAccessibleInterface* controlsFactory(const QString&, QObject* object) {
    if (auto* b = qobject_cast<TImgButton*>(object))
        return new AccessibleImgButton(b);
    if (auto* l = qobject_cast<TLinkBtn*>(object))
        return new AccessibleLinkBtn(l);
    if (auto* m = qobject_cast<TSMenu*>(object))
        return new AccessibleMenu(m);
    if (auto* g = qobject_cast<TLGraph*>(object))
        return new AccessibleGraph(g);
    if (auto* a = qobject_cast<TAALabel*>(object))
        return new AccessibleAALabel(a);
    return nullptr;
}

bool isField(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

// What a caption says, without its mnemonic marks, its colon and a column heading's spacing.
QString captionText(const QWidget* w) {
    QString t;
    if (auto* l = qobject_cast<const QLabel*>(w))
        t = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        t = b->text();
    else if (auto* a = qobject_cast<const TAALabel*>(w))
        t = a->Caption();
    t.remove(QLatin1Char('&'));
    // Runs before the colon test, so that a blank after the colon does not hide it: "&Host  name:
    // " becomes "Host name".
    t = t.simplified();
    while (t.endsWith(QLatin1Char(':')))
        t.chop(1);
    return t;
}

// Uses the raw text, as captionText would already have removed the leading blanks that mark a row
// of column headings. Buttons and check boxes are no headings.
bool isHeading(const QWidget* w) {
    QString raw;
    if (auto* l = qobject_cast<const QLabel*>(w))
        raw = l->text();
    else if (auto* a = qobject_cast<const TAALabel*>(w))
        raw = a->Caption();
    else
        return false;
    return !raw.isEmpty() && !raw.front().isSpace();
}

QString columnHeadings(const QAbstractItemView* list) {
    QStringList names;
    if (const QAbstractItemModel* m = list->model())
        for (int c = 0; c < m->columnCount(); ++c)
            names << m->headerData(c, Qt::Horizontal).toString();
    // Columns without a heading are left out, so "Name", "" and "Path" read as "Name, Path".
    names.removeAll(QString());
    return names.join(QStringLiteral(", "));
}

} // namespace

// Gives for instance "CPU 42 %, limit 80 %". The strings go into a single arg call, which fills
// all places at once, so a "%1" inside the name is not taken for a place.
QString describeGraph(const QString& name, int value, bool showLimit, int limit) {
    // Whole sentences, so a language may put the figures where it needs them.
    if (showLimit)
        return QCoreApplication::translate("Accessibility", "%1 %2 %, limit %3 %")
            .arg(name, QString::number(value), QString::number(limit));
    return QCoreApplication::translate("Accessibility", "%1 %2 %").arg(name, QString::number(value));
}

void announceNameChange(QWidget* control) {
    // As Qt's own labels do: the event goes nowhere while no reader listens.
    QAccessibleEvent e(control, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&e);
}

void installAccessibleControls() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(controlsFactory);
}

// Walks a row from left to right, so the arguments must come in reading order. A caption holds for
// every field after it until the next caption: "Port", an edit and a combo box give both fields
// the name "Port", while the label's buddy is the first of them.
void nameRowFields(std::initializer_list<QWidget*> row) {
    QString caption;
    QLabel* label = nullptr;
    for (QWidget* w : row) {
        if (!w)
            continue;
        if (isField(w)) {
            // A name set beforehand is kept, here and in nameFieldsFromCaptions.
            if (w->accessibleName().isEmpty() && !caption.isEmpty())
                w->setAccessibleName(caption);
            // The bridge also reports the label as the field's "labelled by"; readers take a
            // list box's name from there on Linux, where its own name is the chosen item.
            if (label && !label->buddy())
                label->setBuddy(w);
            continue;
        }
        QString t = captionText(w);
        if (!t.isEmpty()) {
            caption = t;
            // Becomes null when the caption is not a QLabel, since only a QLabel can have a buddy;
            // the earlier label must not be tied to a field that follows another caption.
            label = qobject_cast<QLabel*>(w);
        }
    }
}

// Names the fields below root by the order of the child list, which is normally the order of
// creation and not the place on screen. Captions must therefore be created before their fields.
// Each level starts with no caption, so a label names only fields that share its parent.
void nameFieldsFromCaptions(QWidget* root) {
    if (!root)
        return;
    // A field takes the caption just before it; a list takes the heading before it, never a
    // check box's text or a row of column headings (a label laid out with leading blanks).
    QString caption, heading;
    for (QObject* o : root->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Child windows such as dialogs are skipped with all they contain; they need a call of
        // their own.
        if (!w || w->isWindow())
            continue;
        // Must be tested before isField, which is also true for item views and would give the list
        // the nearest caption instead of the heading.
        if (auto* list = qobject_cast<QAbstractItemView*>(w)) {
            if (list->accessibleName().isEmpty())
                list->setAccessibleName(heading.isEmpty() ? columnHeadings(list) : heading);
        } else if (isField(w)) {
            if (w->accessibleName().isEmpty() && !caption.isEmpty())
                w->setAccessibleName(caption);
        } else {
            // A widget without text, such as a plain container, leaves the current caption in
            // force for the fields after it.
            QString t = captionText(w);
            if (!t.isEmpty())
                caption = t;
            if (!t.isEmpty() && isHeading(w))
                heading = t;
        }
        nameFieldsFromCaptions(w);
    }
}
