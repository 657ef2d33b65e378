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
    // Binds a check box, radio button, line edit or list to the setting its object name names
    // (a name from the window's data, so looked up in the table: std::logic_error for none).
    void bind(QWidget* control, const std::string& objectName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Bound {
        QPointer<QWidget> control;
        const char* name; // the table's own spelling, which keys are made from
    };
    void show(const std::string& name);
    void showOn(QWidget* control, const char* name);
    void take(QWidget* control, const char* name);

    Settings& settings_;
    std::vector<Bound> bound_;
};
