/*
 * A top-level About window that exposes its product-name label.
 */
#pragma once
#include <QWidget>

class QLabel;

class TAboutForm : public QWidget {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    QLabel* pname = nullptr;
};
