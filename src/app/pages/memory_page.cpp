/*
 * Builds the Memory page and keeps each usage graph and its limit box in step. A limit moved on a
 * graph is written to the box by writeLimit, and a change of the box's text is read back into the
 * graph by readLimit. Freeing RAM and setting the quick keys are left to the main form. Only
 * second points are plotted here.
 */
#include "app/pages/memory_page.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include "app/graph_links.h"
#include "app/main_form.h"
#include "app/pages/global_keys_note.h"
#include "app/pages/page_builder.h"
#include "app/ui_support.h"
#include "controls/img_button.h"
#include "cycle/update_cycle.h"

void TMemoryPage::build(PageBuilder& b) {
    const TScale lin = TScale::Linear;
    ram_graph = b.graph(newMainGraph("ram_graph", 97, {0, 176, 128}, lin, 100, true, 75));
    page_graph = b.graph(newMainGraph("page_graph", 81, {128, 176, 0}, lin, 100, true, 90));
    free_ram_auto =
        b.check(setting::free_ram_auto,
                QT_TRANSLATE_NOOP("Pages", "Free RAM Automatically when Physical Memory Usage exceeds"));
    ram_limit = b.edit(setting::ram_limit);
    alert_page =
        b.check(setting::alert_page, QT_TRANSLATE_NOOP("Pages", "Alert when Page File Usage exceeds"));
    page_limit = b.edit(setting::page_limit);
    ram_qk = b.edit(setting::ram_qk, 110);
    use_ram_qk = b.check(setting::use_ram_qk, QT_TRANSLATE_NOOP("Pages", "Enable RAM Recovery Quick Keys"));
    log_scale_mem = b.check(setting::log_scale_mem, QT_TRANSLATE_NOOP("Pages", "Logarithmic Scale"));
    set_ram_qk = b.button("set_ram_qk", QT_TRANSLATE_NOOP("Pages", "Set Quick Keys"));
    FreeRAM = b.button("FreeRAM", QT_TRANSLATE_NOOP("Pages", "Free RAM"));
    DeepFreeRam = b.button("DeepFreeRam", QT_TRANSLATE_NOOP("Pages", "Deep RAM Recovery"));
    b.row({free_ram_auto, ram_limit});
    b.row({alert_page, page_limit});
    b.row({use_ram_qk, ram_qk, set_ram_qk});
    // row() adds every pointer it is given to a layout, so a null note must not reach it. Rows
    // stack in call order, which puts the note right under the quick keys.
    if (QLabel* note = globalKeysNote(b.page))
        b.row({note});
    b.row({log_scale_mem});
    b.row({FreeRAM, DeepFreeRam});
    TMainForm* f = &form;
    // Both buttons share one handler; the sender passed along is what lets FreeRAMClick tell which
    // was clicked.
    for (TImgButton* button : {FreeRAM, DeepFreeRam})
        connect(button, &TImgButton::OnClick, this,
                [f](TImgButton* sender) { runGuarded([f, sender] { f->FreeRAMClick(sender); }); });
    connect(set_ram_qk, &TImgButton::OnClick, this, [f] { runGuarded([f] { f->set_ram_qkClick(); }); });

    connect(ram_graph, &TLGraph::OnLimitChange, this, &TMemoryPage::ram_graphLimitChange);
    connect(page_graph, &TLGraph::OnLimitChange, this, &TMemoryPage::page_graphLimitChange);
    // textChanged, unlike textEdited, also fires when the program sets the text, so a limit that
    // comes from the settings reaches the graph as a typed one does. The boxes were bound before
    // these connections, so their first values need the direct calls below.
    connect(ram_limit, &QLineEdit::textChanged, this, &TMemoryPage::ram_limitChange);
    connect(page_limit, &QLineEdit::textChanged, this, &TMemoryPage::page_limitChange);
    connect(log_scale_mem, &QCheckBox::toggled, this, &TMemoryPage::log_scale_memClick);
    // The graphs start as the boxes stand.
    ram_limitChange();
    page_limitChange();
    log_scale_memClick();
}

void TMemoryPage::ram_graphLimitChange(TLGraph*) {
    writeLimit(ram_limit, ram_graph);
}
void TMemoryPage::page_graphLimitChange(TLGraph*) {
    writeLimit(page_limit, page_graph);
}
void TMemoryPage::ram_limitChange() {
    readLimit(ram_limit, ram_graph);
}
void TMemoryPage::page_limitChange() {
    readLimit(page_limit, page_graph);
}
void TMemoryPage::log_scale_memClick() {
    applyScale(log_scale_mem, {ram_graph, page_graph});
}

void TMemoryPage::addSecondPoints(const SecondPoints& p) {
    ram_graph->Add(p.ram);
    page_graph->Add(p.page);
}
