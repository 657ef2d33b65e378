/*
 * Builds the options window once, in its constructor, and gives it no logic beyond a button that
 * hides it. The choices live in the controls themselves, and the main window reads them there on
 * each update cycle and when it writes the startup shortcut.
 */
#include "app/options_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TOptionsForm::TOptionsForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("OptionsForm");
    setWindowTitle("Velocitrone Options");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    resize(376, 252);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel("Velocitrone Options"));
    show_tray = new QCheckBox("Show Velocitrone Traybar Icon");
    load_at_startup = new QCheckBox("Load Velocitrone at startup");
    RadioButton1 = new QRadioButton("Show Velocitrone Icon");
    draw_tray_stats = new QRadioButton("Show Resource Usage Bars");
    cancel = new QPushButton("OK");
    const std::pair<QWidget*, const char*> named[] = {{show_tray, "show_tray"},
                                                      {load_at_startup, "load_at_startup"},
                                                      {RadioButton1, "RadioButton1"},
                                                      {draw_tray_stats, "draw_tray_stats"}};
    // Only the four choice controls join designControls_; the button is named and placed
    // separately below.
    for (auto [w, name] : named) {
        w->setObjectName(name);
        designControls_.push_back(w);
        l->addWidget(w);
    }
    show_tray->setChecked(true);
    load_at_startup->setChecked(true);
    // Radio buttons with the same parent exclude each other, so this leaves RadioButton1
    // unchecked.
    draw_tray_stats->setChecked(true);
    cancel->setObjectName("cancel");
    l->addWidget(cancel);
    l->addStretch();
    // Hiding keeps the widgets alive, so their state stays readable while the window is closed.
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
}
