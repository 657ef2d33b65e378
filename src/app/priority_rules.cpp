// The process priority rules of the CPU page, the record of tasks started after the program,
// and the program lists of the two rule boxes.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <cctype>
#include <set>

#include "app/globals.h"
#include "app/main_form.h"
#include "app/update_cycle.h"
#include "platform/platform.h"
#include "probe/pcmd.h"
#include "probe/priority_name.h"
#include "probe/psys_probe.h"
#include "probe/text_values.h"

namespace {

// The program a rule box names: its list's text up to " (" (the window title the list shows
// after the program); nothing when the text has a "(" without a blank before it.
std::string chosenProgram(const QComboBox* list, const QCheckBox* on) {
    if (!on->isChecked())
        return "";
    std::string text = trimBlanks(list->currentText().toStdString());
    if (text.find('(') != std::string::npos) {
        size_t cut = text.find(" (");
        text = cut == std::string::npos ? "" : text.substr(0, cut);
    }
    return text;
}

bool has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

} // namespace

void TMainForm::runPriorityRules() {
    sysProbe->update();
    const std::string high = chosenProgram(high_app, c_high_app);
    const std::string low = chosenProgram(low_app, c_low_app);
    const int limit = StrToIntDef(cpu_limit->text().toStdString(), 100);
    const float cpu = SmoothedLoads[LoadCpu];
    DesktopWindows* desktop = platform().desktopWindows.get();

    for (const auto& child : sysProbe->getRoot()->children) {
        if (child->type != P_PROCESS)
            continue;
        const auto& p = static_cast<const PProcess&>(*child);
        const int32_t id = p.id;
        if (HiddenForApp != low)
            showHiddenWindows();
        if (sysProbe->isSessionProtected(id))
            continue;
        const std::string path = lowerCase(p.path);
        const std::string band = PriorityName(p.basePriority);
        // The desktop's own processes are never lowered by the program rules; only the
        // system-task rule below moves them.
        const bool systemTask = has(SystemTasks, ("," + path + ",").c_str());
        bool matched = false;
        if (c_high_app->isChecked() && path == lowerCase(trimBlanks(high))) {
            if (!has(band, "High"))
                PAction("priority", id, "high");
            matched = true;
        } else if (c_low_app->isChecked() && path == lowerCase(trimBlanks(low)) && !systemTask) {
            if (!has(band, "Low"))
                PAction("priority", id, "low");
            for (const auto& w : p.children)
                if (w->type == P_WINDOW && static_cast<const PWindow&>(*w).visible) {
                    if (desktop)
                        desktop->ShowWindow(uint64_t(uint32_t(w->id)), SW_HIDE);
                    HiddenWindows.push_back(uint32_t(w->id));
                    HiddenForApp = low;
                }
            matched = true;
        } else if ((Cycle.RuleFlags & 8u || Cycle.RuleFlags & 1u) && !systemTask) {
            if (!has(band, "Normal"))
                PAction("priority", id, "normal");
        }
        if (crash_recovery->isChecked() && !KnownProcesses[id]) {
            KnownProcesses[id] = true;
            NewTaskNames.push_back(p.path);
            NewTaskIds.push_back(id);
        }
        if (systemTask) {
            if (c_pri_system->isChecked() && float(limit) <= cpu && !has(band, "High"))
                PAction("priority", id, "high");
            else if (!has(band, "Normal") && float(limit) > cpu && !matched)
                PAction("priority", id, "normal");
        }
    }
    forgetGoneProcesses();
}

void TMainForm::showHiddenWindows() {
    DesktopWindows* desktop = platform().desktopWindows.get();
    while (!HiddenWindows.empty()) {
        if (desktop)
            desktop->ShowWindow(HiddenWindows.back(), SW_SHOW);
        HiddenWindows.pop_back();
    }
}

void TMainForm::forgetGoneProcesses() {
    // Shells and builds start thousands of short processes an hour: keep only the marks and
    // new-task pairs of processes that are still there (with the same path, for a pair).
    std::map<int32_t, std::string> running;
    for (const auto& child : sysProbe->getRoot()->children)
        if (child->type == P_PROCESS && child->state != P_GONE)
            running[child->id] = static_cast<const PProcess&>(*child).path;
    std::erase_if(KnownProcesses, [&](const auto& mark) { return !running.count(mark.first); });
    size_t kept = 0;
    for (size_t i = 0; i < NewTaskIds.size() && i < NewTaskNames.size(); ++i) {
        auto it = running.find(NewTaskIds[i]);
        if (it != running.end() && it->second == NewTaskNames[i]) {
            NewTaskIds[kept] = NewTaskIds[i];
            NewTaskNames[kept] = NewTaskNames[i];
            ++kept;
        }
    }
    NewTaskIds.resize(kept);
    NewTaskNames.resize(kept);
}

void TMainForm::fillProgramLists() {
    sysProbe->update();
    QStringList items;
    for (const auto& child : sysProbe->getRoot()->children) {
        if (child->type != P_PROCESS)
            continue;
        const auto& p = static_cast<const PProcess&>(*child);
        if (p.mainWindow >= 0)
            items << QString::fromStdString(lowerCase(p.path) + " (" + p.name + ")");
    }
    for (QComboBox* list : {high_app, low_app}) {
        // The chosen text stays; only the choices are new.
        QString text = list->currentText();
        list->blockSignals(true);
        list->clear();
        list->addItems(items);
        list->setCurrentIndex(-1);
        list->setEditText(text);
        list->blockSignals(false);
    }
}
