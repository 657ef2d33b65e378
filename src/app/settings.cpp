#include "app/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <exception>
#include <vector>

#include "app/main_form.h"
#include "app/ui_support.h"
#include "app/windows/options_form.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "run/run_context.h"
#include "settings/setting_table.h"
#include "text/text_values.h"
#include "text/tokens.h"

namespace {

// The registered controls in the table's order, which is the file's: the main window's, then
// the options window's. A row whose control is missing writes nothing; a control the table does
// not name is not a setting.
std::vector<QWidget*> settingControls(TMainForm& form) {
    std::vector<QWidget*> all;
    for (const SettingRow& row : settingTable()) {
        if (row.window == SettingWindow::Options && !form.OptionsForm)
            continue;
        const std::vector<QWidget*>& controls = row.window == SettingWindow::Main
                                                    ? form.designControls()
                                                    : form.OptionsForm->designControls();
        for (QWidget* w : controls)
            if (w->objectName() == QLatin1String(row.name)) {
                all.push_back(w);
                break;
            }
    }
    return all;
}

std::string nameOf(const QWidget* w) {
    return w->objectName().toStdString();
}

std::string flag(bool on) {
    return on ? "1" : "0";
}

void setChecked(QAbstractButton* b, bool on) {
    if (b->isChecked() == on)
        return;
    // A radio button can be cleared by a stored file too, although a click never clears one.
    bool exclusive = b->autoExclusive();
    if (!on)
        b->setAutoExclusive(false);
    b->setChecked(on);
    b->setAutoExclusive(exclusive);
}

// Whether the saved text has an item for name at all.
bool saved(const Tokens& tokens, const std::string& name) {
    for (const std::string& item : tokens.list)
        if (item.size() > name.size() && item[name.size()] == '=' &&
            QString::fromStdString(item.substr(0, name.size()))
                    .compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Settings newer than the file format: a file written before them keeps their design values
// (the metrics port 9587, not an empty box), where an older entry that is missing reads empty.
bool keepsDesignWhenMissing(const std::string& name) {
    return name == "metrics_serve" || name == "metrics_port";
}

void applyTo(QWidget* w, const Tokens& tokens) {
    const std::string name = nameOf(w);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        setChecked(b, StrToIntDef(tokens.tokenValue(name), 0) != 0);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (keepsDesignWhenMissing(name) && !saved(tokens, name))
            return;
        QString text = QString::fromStdString(tokens.tokenValue(name));
        if (e->text() != text)
            e->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->count() > 0) {
            int index = StrToIntDef(tokens.tokenValue(name), 0);
            c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
        } else {
            c->setCurrentText(QString::fromStdString(tokens.tokenValue(name + ".Text")));
        }
        c->setEnabled(StrToIntDef(tokens.tokenValue(name + ".Enabled"), 1) != 0);
    }
}

} // namespace

void CollectSettings(TMainForm& form) {
    std::string text;
    for (QWidget* w : settingControls(form)) {
        const std::string name = nameOf(w);
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            text += name + "=" + flag(b->isChecked()) + ",";
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            text += name + "=" + encodeToken(e->text().toStdString()) + ",";
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            text += name + "=" + std::to_string(c->currentIndex()) + ",";
            text += name + ".Text=" + encodeToken(c->currentText().toStdString()) + ",";
            text += name + ".Enabled=" + flag(c->isEnabled()) + ",";
        }
    }
    form.SettingsText = text; // only once every value could be encoded
}

void ApplySettings(TMainForm& form) {
    if (form.SettingsText.empty())
        form.SettingsText = form.DefaultSettingsText;
    Tokens tokens(form.SettingsText);
    // A control's change handler that fails does not stop the others from getting their values;
    // the first failure is raised once every control is set.
    std::exception_ptr firstError;
    for (QWidget* w : settingControls(form)) {
        try {
            applyTo(w, tokens);
        } catch (...) {
            if (!firstError)
                firstError = std::current_exception();
        }
    }
    if (firstError)
        std::rethrow_exception(firstError);
}

void SaveSettings(TMainForm& form) {
    CollectSettings(form);
    writeFileAtomically(run().SettingsPath, form.SettingsText + std::string(1, '\0'));
}

void LoadSettingsFile(TMainForm& form) {
    // A file that cannot be read or parsed is reported and kept aside as settings.dat.bad: the
    // program then starts with the design values and a later save cannot overwrite the user's
    // file with them.
    try {
        std::string content = readWholeFile(run().SettingsPath);
        form.SettingsText = content.substr(0, content.find('\0'));
        Tokens check(form.SettingsText);
    } catch (const std::exception& e) {
        form.SettingsText.clear();
        renameFile(run().SettingsPath, run().SettingsPath + ".bad");
        showErrorMessage(e.what());
        return;
    }
    // The file is sound: a control's handler that fails while its value is set is shown, and
    // the file stays where it is.
    try {
        ApplySettings(form);
    } catch (const std::exception& e) {
        showErrorMessage(e.what());
    }
}
