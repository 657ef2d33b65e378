#pragma once
#include <QStringList>
#include <memory>
#include <vector>

#include "app/pages/page.h"

// One page of the main window: its menu item, the title shown while it is chosen, its
// introduction and the class that makes and runs it.
struct PageInfo {
    const char* menuText;
    const char* title;
    QStringList introduction; // lines, written as they stand
    bool wrap;                // whether the introduction may wrap at the box's edge
    std::unique_ptr<TPage> (*make)(TMainForm& form);
};

template <class P> std::unique_ptr<TPage> makePage(TMainForm& form) {
    return std::make_unique<P>(form);
}

// The ten pages in menu order.
const std::vector<PageInfo>& pageTable();
