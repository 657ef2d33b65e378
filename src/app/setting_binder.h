#pragma once
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

class Settings;

// Binds the controls that show a setting to the settings: a control shows its setting from the
// start, a change in the control changes the setting at once, and a change of the setting (a
// file read, the speed test, the cycle) is shown by its controls.
class SettingBinder : public QObject {
public:
    explicit SettingBinder(Settings& settings);
    // Binds a check box, radio button, line edit or list to the setting of that name.
    void bind(QWidget* control, const std::string& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Bound {
        QPointer<QWidget> control;
        std::string name;
    };
    void show(const std::string& name);
    void showOn(QWidget* control, const std::string& name);
    void take(QWidget* control, const std::string& name);

    Settings& settings_;
    std::vector<Bound> bound_;
};
