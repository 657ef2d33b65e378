#include "app/about_form.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutForm::TAboutForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("AboutForm");
    setWindowTitle("About");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(307, 225);
    auto* l = new QVBoxLayout(this);
    pname = new QLabel("Product Name: Velocitrone version 2.04");
    pname->setObjectName("pname");
    l->addWidget(pname);
    auto* ok = new QPushButton("OK");
    ok->setObjectName("OK");
    l->addStretch();
    l->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
}
