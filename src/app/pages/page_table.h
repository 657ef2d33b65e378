#pragma once
#include <QStringList>
#include <vector>

#include "app/main_form.h"

// One page of the main window: its menu item, the title shown while it is chosen, its
// introduction, how it is built and what more happens each time it is chosen.
struct PageInfo {
    const char* menuText;
    const char* title;
    QStringList introduction; // lines, written as they stand
    bool wrap;                // whether the introduction may wrap at the box's edge
    void (TMainForm::*build)(PageBuilder&);
    void (TMainForm::*onSelect)(); // nullptr: nothing more
};

// The ten pages in menu order.
const std::vector<PageInfo>& pageTable();
