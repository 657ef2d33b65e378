/*
 * Gives screen readers a role for each of the program's windows and names for the controls inside
 * them. Qt calls the factory registered here when it needs an object's interface, while naming is
 * a single pass over the widgets that exist below the root at that moment.
 */
#include "app/accessible_names.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QWidget>

#include "app/main_form.h"
#include "app/tray/tray_info.h"
#include "app/windows/about_form.h"
#include "app/windows/options_form.h"
#include "app/windows/status_form.h"

#include "controls/accessible_controls.h"

namespace {
// Lists whose caption on screen is a row of column headings: named by what they hold.
const struct {
    const char* objectName;
    // Holds the source text, only marked for translation here; nameWindowControls looks it up, so
    // the "Accessibility" context must be the same in both places.
    const char* name;
} listNames[] = {
    {"pops_log", QT_TRANSLATE_NOOP("Accessibility", "Blocked Popups")},
    {"spy_list", QT_TRANSLATE_NOOP("Accessibility", "Spywares Found")},
    {"sec_list", QT_TRANSLATE_NOOP("Accessibility", "Security Threats Detected")},
};
} // namespace

namespace {
QAccessibleInterface* windowRoles(const QString&, QObject* object) {
    if (auto* w = qobject_cast<TMainForm*>(object))
        return new QAccessibleWidget(w, QAccessible::Window);
    if (qobject_cast<TOptionsForm*>(object) || qobject_cast<TAboutForm*>(object) ||
        qobject_cast<TStatusForm*>(object) || qobject_cast<TTrayInfo*>(object))
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
    // Null leaves the object to Qt's other factories.
    return nullptr;
}
} // namespace

void installWindowRoles() {
    static bool installed = false;
    if (!installed)
        QAccessible::installFactory(windowRoles);
    installed = true;
}

void nameWindowControls(QWidget* root) {
    if (!root)
        return;
    // The search covers every depth below root but not root itself, and a name already set is
    // kept.
    for (const auto& n : listNames)
        for (QWidget* w : root->findChildren<QWidget*>(QString::fromUtf8(n.objectName)))
            if (w->accessibleName().isEmpty())
                w->setAccessibleName(QCoreApplication::translate("Accessibility", n.name));
    nameFieldsFromCaptions(root);
}
