#include "app/setting_binder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

#include "settings/settings.h"

namespace {

void setChecked(QAbstractButton* b, bool on) {
    if (b->isChecked() == on)
        return;
    // A radio button can be cleared by a saved file too, although a click never clears one.
    const bool exclusive = b->autoExclusive();
    if (!on)
        b->setAutoExclusive(false);
    b->setChecked(on);
    b->setAutoExclusive(exclusive);
}

} // namespace

SettingBinder::SettingBinder(Settings& settings) : settings_(settings) {
    settings_.listen([this](const std::string& name) { show(name); });
}

void SettingBinder::bind(QWidget* control, const std::string& objectName) {
    const char* name = settingRow(objectName).name;
    showOn(control, name);
    bound_.push_back({control, name});
    if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        connect(b, &QAbstractButton::toggled, this, [this, b, name] { take(b, name); });
    } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
        connect(e, &QLineEdit::textChanged, this, [this, e, name] { take(e, name); });
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        connect(c, &QComboBox::currentIndexChanged, this, [this, c, name] { take(c, name); });
        connect(c, &QComboBox::editTextChanged, this, [this, c, name] { take(c, name); });
        // Whether a list is switched on is part of its setting.
        c->installEventFilter(this);
    }
}

bool SettingBinder::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        for (const Bound& b : bound_)
            if (b.control == watched)
                settings_.setListEnabled(ListKey(b.name), b.control->isEnabled());
    return QObject::eventFilter(watched, event);
}

void SettingBinder::take(QWidget* control, const char* name) {
    if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        settings_.setFlag(FlagKey(name), b->isChecked());
    } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
        settings_.setText(TextKey(name), e->text().toStdString());
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        settings_.setList(ListKey(name), c->currentIndex(), c->currentText().toStdString());
    }
}

void SettingBinder::show(const std::string& name) {
    // A copy: a control's own handlers may bind or drop controls meanwhile.
    const std::vector<Bound> bound = bound_;
    for (const Bound& b : bound)
        if (b.control && b.name == name)
            showOn(b.control, b.name);
}

void SettingBinder::showOn(QWidget* control, const char* name) {
    // The control's kind gives the key's: a key of the wrong kind for its row is a logic_error.
    if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        setChecked(b, settings_.flag(FlagKey(name)));
    } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
        const QString text = QString::fromStdString(settings_.text(TextKey(name)));
        if (e->text() != text)
            e->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        const Settings::List& list = settings_.list(ListKey(name));
        if (c->isEditable()) {
            const QString text = QString::fromStdString(list.text);
            if (c->currentText() != text)
                c->setCurrentText(text);
        } else if (c->currentIndex() != list.index) {
            c->setCurrentIndex(list.index);
        }
        if (c->isEnabled() != list.enabled)
            c->setEnabled(list.enabled);
    }
}
