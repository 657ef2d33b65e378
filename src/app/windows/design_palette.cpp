#include "app/windows/design_palette.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

QPalette designPalette() {
    // The light colours of Qt's own Fusion look, written out: Fusion's standard palette follows
    // the platform theme, so under a dark theme it is dark.
    const QColor window(239, 239, 239), text(0, 0, 0), base(255, 255, 255);
    const QColor light = window.lighter(150), mid = window.darker(130), dark = window.darker(150);
    QPalette p(text, window, light, dark, mid, text, base, base, window);
    p.setColor(QPalette::Midlight, mid.lighter(110));
    p.setColor(QPalette::Shadow, dark.darker(135));
    p.setColor(QPalette::AlternateBase, QColor(247, 247, 247));
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    p.setColor(QPalette::ToolTipText, text);
    // A chosen row's white text keeps 4.6:1 on the highlight; so does a visited link on white.
    p.setColor(QPalette::Highlight, QColor(42, 123, 174));
    p.setColor(QPalette::HighlightedText, base);
    p.setColor(QPalette::Link, QColor(0, 0, 255));
    p.setColor(QPalette::LinkVisited, QColor(207, 0, 207));
    p.setColor(QPalette::PlaceholderText, QColor(96, 96, 96));
    // Disabled texts (the introductions are shown in disabled boxes with a colour of their own)
    // keep a grey that can still be read: 5.2:1 on the window's colour, and a disabled chosen
    // row's white text 4.6:1 on its grey.
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(100, 100, 100));
    p.setColor(QPalette::Disabled, QPalette::Base, window);
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(117, 117, 117));
    // Every colour is marked as set: colours a palette only inherits are resolved against the
    // theme's again whenever the theme speaks.
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            auto group = QPalette::ColorGroup(g);
            auto role = QPalette::ColorRole(r);
            p.setBrush(group, role, p.brush(group, role));
        }
    return p;
}

void applyDesignPalette(QApplication&) {
    // Fusion draws every standard control from the palette alone, so no theme's own colours
    // leak into a window (a platform theme may bring a style of its own).
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    const QPalette p = designPalette();
    QApplication::setPalette(p);
    // A platform theme also gives some classes palettes of their own (a dark text box under a
    // dark theme), which the application's palette does not replace.
    for (const char* cls :
         {"QAbstractButton", "QToolButton", "QCheckBox", "QRadioButton", "QHeaderView", "QAbstractItemView",
          "QMessageBoxLabel", "QTabBar", "QLabel", "QGroupBox", "QMenu", "QMenuBar", "QTextEdit",
          "QTextControl", "QLineEdit", "QComboBox", "QAbstractSpinBox"})
        QApplication::setPalette(p, cls);
}
