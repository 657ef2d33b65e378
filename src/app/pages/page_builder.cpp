#include "app/pages/page_builder.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/drop_down_list.h"
#include "app/main_form.h"
#include "app/window_look.h"
#include "controls/img_button.h"
#include "controls/lgraph.h"

QCheckBox* PageBuilder::check(const char* name, const char* caption, bool checked) {
    auto* c = form.designControl(new QCheckBox(caption, page), name);
    c->setChecked(checked);
    return c;
}

QLineEdit* PageBuilder::edit(const char* name, const char* text, int width) {
    auto* e = form.designControl(new QLineEdit(text, page), name);
    e->setFixedWidth(width);
    return e;
}

QComboBox* PageBuilder::list(const char* name, const QStringList& items, bool editable, bool enabled) {
    auto* c = form.designControl(new DropDownList(page), name);
    c->addItems(items);
    c->setEditable(editable);
    c->setCurrentIndex(-1);
    c->setEnabled(enabled);
    c->setMinimumWidth(editable ? 220 : 100);
    return c;
}

TImgButton* PageBuilder::button(const char* name, const char* caption) {
    auto* b = new TImgButton(page, name);
    b->setCaption(caption);
    styleImgButton(b);
    return b;
}

void PageBuilder::row(std::initializer_list<QWidget*> widgets) {
    auto* h = new QHBoxLayout;
    h->setSpacing(6);
    for (QWidget* w : widgets)
        h->addWidget(w);
    h->addStretch();
    column->addLayout(h);
}

TLGraph* PageBuilder::graph(TLGraph* g) {
    g->setParent(page);
    column->addWidget(g, 0, Qt::AlignLeft);
    return g;
}
