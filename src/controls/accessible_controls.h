#pragma once
#include <initializer_list>

// Gives assistive technology (screen readers over AT-SPI) the program's own controls: the
// picture and link buttons as push buttons and links, the side menu as a list of page tabs, the
// graphs as charts with their value and limit, the drawn labels as text. Qt's standard controls
// speak for themselves. Called once, before the first window is made.
void installAccessibleControls();

class QString;
class QWidget;

// Tells assistive technology that a control's name (its caption) changed, so a button whose
// caption turns from Cancel to Close is announced anew.
void announceNameChange(QWidget* control);

// Names the fields of one row of controls (a check box or label, then its box, then a unit)
// after the caption before each: the row says what belongs together, whatever the order in
// which the controls were made.
void nameRowFields(std::initializer_list<QWidget*> row);

// A graph as a screen reader says it: "CPU Usage 23 %, limit 80 %" (the limit where it is shown).
QString describeGraph(const QString& name, int value, bool showLimit, int limit);

// Names every text field, list and tree below root that has no accessible name after the
// nearest caption before it among its siblings (the check box or label of its row, the heading
// above a list), as a reader would pair them on screen.
void nameFieldsFromCaptions(QWidget* root);
