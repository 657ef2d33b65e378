#include "app/status_form.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TStatusForm::TStatusForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("StatusForm");
    setWindowTitle("Velocitrone");
    auto* l = new QVBoxLayout(this);
    title = new QLabel;
    title->setObjectName("title");
    info = new QPlainTextEdit;
    info->setObjectName("info");
    info->setReadOnly(true);
    cancel = new QPushButton("Cancel");
    cancel->setObjectName("cancel");
    l->addWidget(title);
    l->addWidget(info, 1);
    l->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, [this] { cancel_requested = true; });
}

void TStatusForm::setCancelVisible(bool visible) {
    cancel->setVisible(visible);
}
