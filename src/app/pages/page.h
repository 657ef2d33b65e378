#pragma once
#include <QObject>
#include <array>
#include <string>

class TMainForm;
struct PageBuilder;
struct SecondPoints;
struct MinutePoints;

// One page of the main window: its controls, their handlers and its graphs. Controls carry the
// names the settings file and the page's handlers know them by.
class TPage : public QObject {
public:
    explicit TPage(TMainForm& form) : form(form) {}
    // Makes the page's controls under its introduction and wires them.
    virtual void build(PageBuilder& b) = 0;
    // What more happens each time the page is chosen.
    virtual void selected() {}
    // What the page shows of each update cycle.
    virtual void addSecondPoints(const SecondPoints&) {}
    virtual void addMinutePoints(const MinutePoints&) {}

protected:
    TMainForm& form;
};
