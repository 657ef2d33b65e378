#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "app/pages/page.h"

// One page of the main window: its menu item, the title shown while it is chosen, its
// introduction and the class that makes and runs it.
struct PageInfo {
    const char* menuText; // in English, the program's own text; pageMenuText() translates it
    const char* title;
    const char* introduction; // one paragraph, or lines separated by '\n' where it never wraps
    bool wrap;                // whether the introduction may wrap at the box's edge
    std::unique_ptr<TPage> (*make)(TMainForm& form);
};

template <class P> std::unique_ptr<TPage> makePage(TMainForm& form) {
    return std::make_unique<P>(form);
}

// The ten pages in menu order.
const std::vector<PageInfo>& pageTable();

// A page's menu text, title and introduction in the user's language.
QString pageMenuText(const PageInfo& info);
QString pageTitle(const PageInfo& info);
QString pageIntroduction(const PageInfo& info);
