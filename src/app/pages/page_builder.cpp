#include "app/pages/page_builder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtMath>

#include "app/drop_down_list.h"
#include "app/main_form.h"
#include "app/pages/page_table.h"
#include "app/windows/window_look.h"
#include "controls/accessible_controls.h"
#include "controls/img_button.h"
#include "controls/lgraph.h"
#include "settings/setting_table.h"

// Each control is bound once it is made: it then shows its setting and changes it.
QCheckBox* PageBuilder::check(FlagKey key, const char* caption) {
    return form.designControl(new QCheckBox(QCoreApplication::translate("Pages", caption), page), key.name);
}

QLineEdit* PageBuilder::edit(TextKey key, int width) {
    auto* e = form.designControl(new QLineEdit(page), key.name);
    e->setFixedWidth(width);
    return e;
}

QComboBox* PageBuilder::list(ListKey key) {
    const SettingRow& row = settingRow(key.name);
    auto* c = new DropDownList(page);
    for (const std::string& item : row.items)
        // Shown in the user's language; the settings keep the item's index and English text.
        c->addItem(QCoreApplication::translate("Lists", item.c_str()));
    c->setEditable(row.editable);
    c->setMinimumWidth(row.editable ? 220 : 100);
    return form.designControl(c, key.name);
}

TImgButton* PageBuilder::button(const char* name, const char* caption) {
    auto* b = new TImgButton(page, name);
    b->setCaption(QCoreApplication::translate("Pages", caption));
    styleImgButton(b);
    return b;
}

namespace {
// The last control that takes Tab in the rows laid out so far.
QWidget* lastTabStop(const QVBoxLayout* column) {
    for (int i = column->count() - 1; i >= 0; --i)
        if (const QLayout* l = column->itemAt(i)->layout())
            for (int k = l->count() - 1; k >= 0; --k)
                if (QWidget* w = l->itemAt(k)->widget(); w && (w->focusPolicy() & Qt::TabFocus))
                    return w;
    return nullptr;
}
} // namespace

void PageBuilder::row(std::initializer_list<QWidget*> widgets) {
    // Tab follows the rows as they are read, left to right and down, whatever order the
    // controls were made in.
    QWidget* before = lastTabStop(column);
    for (QWidget* w : widgets) {
        if (!w || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (before)
            QWidget::setTabOrder(before, w);
        before = w;
    }
    auto* h = new QHBoxLayout;
    h->setSpacing(6);
    for (QWidget* w : widgets)
        h->addWidget(w);
    h->addStretch();
    // A field is named for screen readers after the caption before it in its row.
    nameRowFields(widgets);
    column->addLayout(h);
}

TLGraph* PageBuilder::graph(TLGraph* g) {
    // The graph is made by the caller; from here on the page owns and deletes it.
    g->setParent(page);
    column->addWidget(g, 0, Qt::AlignLeft);
    return g;
}

QTextEdit* introductionBox(QWidget* page, const PageInfo& info, int width) {
    auto* t = new QTextEdit(page);
    t->setObjectName("intro");
    t->setAccessibleName(pageTitle(info));
    t->setReadOnly(true);
    t->setEnabled(false);
    t->setFrameShape(QFrame::NoFrame);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setLineWrapMode(info.wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    t->document()->setDocumentMargin(0);
    t->setFont(designFont("MS Sans Serif", -11));
    QPalette pal = t->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Text, QColor(48, 48, 48));
        pal.setColor(group, QPalette::Base, PanelColor);
    }
    t->setPalette(pal);
    t->setPlainText(pageIntroduction(info));
    t->setFixedWidth(width);
    // Laid out at the box's own width, the text tells how high the box must be.
    t->document()->setTextWidth(info.wrap ? width : -1);
    t->setFixedHeight(qCeil(t->document()->size().height()) + 4);
    return t;
}
