#pragma once
#include <QStringList>
#include <initializer_list>

#include "settings/setting_keys.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTextEdit;
class QVBoxLayout;
class QWidget;
class TImgButton;
class TLGraph;
class TMainForm;
struct PageInfo;

// What a page's build function works with: the page, and a column under its introduction that
// takes rows of controls. The controls it makes carry the window's fonts and the shared button
// face; choices are registered as settings under their names and bound to them, so they show
// the settings' values (a list takes its items and whether it is typed into from the table). A
// setting's key names its control, so a check box is made only for a flag.
struct PageBuilder {
    TMainForm& form;
    QWidget* page;
    QVBoxLayout* column;

    // Captions are marked with QT_TRANSLATE_NOOP("Pages", ...) and shown translated.
    QCheckBox* check(FlagKey key, const char* caption);
    QLineEdit* edit(TextKey key, int width = 40);
    QComboBox* list(ListKey key);
    // An action button as wide as its caption needs.
    TImgButton* button(const char* name, const char* caption);
    // Controls side by side, left-aligned.
    void row(std::initializer_list<QWidget*> widgets);
    TLGraph* graph(TLGraph* g);
};

// A page's introduction in a read-only, disabled box `width` pixels wide and as high as its text.
// A wrapping introduction is one paragraph (its lines joined as written) that wraps at the box's
// edge, so the font's own widths decide where lines break; one that does not wrap keeps its lines.
QTextEdit* introductionBox(QWidget* page, const PageInfo& info, int width);
