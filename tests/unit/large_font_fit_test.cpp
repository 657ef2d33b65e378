// The small windows written in the desktop's font (Options, About) show every caption whole, at
// the desktop's usual size and at 150 %: no caption is cut short, none leaves its window's panel.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "app/windows/about_form.h"
#include "app/windows/options_form.h"
#include "platform/sim/sim_platform.h"

namespace {

// The application's font for one test, put back after it.
class AppFont {
public:
    explicit AppFont(qreal scale) : saved_(QApplication::font()) {
        QFont f = saved_;
        if (f.pixelSize() > 0)
            f.setPixelSize(qRound(f.pixelSize() * scale));
        else
            f.setPointSizeF(f.pointSizeF() * scale);
        QApplication::setFont(f);
    }
    ~AppFont() { QApplication::setFont(saved_); }

private:
    QFont saved_;
};

// Every caption of a shown window, as the failures to report.
std::vector<std::string> clipped(QWidget& window) {
    std::vector<std::string> out;
    // The grey panel inside the window's frame.
    const QRect panel = window.rect().adjusted(9, 12, -9, -12);
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->parentWidget() != &window)
            continue;
        const bool caption = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w);
        auto* label = qobject_cast<QLabel*>(w);
        if (!caption && !(label && !label->text().isEmpty()))
            continue;
        const std::string name = w->objectName().toStdString();
        const QRect g = w->geometry();
        if (!panel.contains(g))
            out.push_back(name + " leaves the panel");
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // A text box is as wide as the design makes it; its text and its line must fit.
            const int text = edit->fontMetrics().horizontalAdvance(edit->text()) + 8;
            if (text > g.width() || edit->sizeHint().height() > g.height())
                out.push_back(name + " cuts its text");
        } else if (label && label->wordWrap()) {
            if (label->heightForWidth(g.width()) > g.height())
                out.push_back(name + " is cut at the bottom");
        } else if (w->sizeHint().width() > g.width() || w->sizeHint().height() > g.height()) {
            out.push_back(name + " is cut short: " + std::to_string(g.width()) + " x " +
                          std::to_string(g.height()) + " of " + std::to_string(w->sizeHint().width()) +
                          " x " + std::to_string(w->sizeHint().height()));
        }
    }
    return out;
}

struct Window {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
};

} // namespace

TEST(LargeFontFit, SmallWindowsShowEveryCaptionWholeAtNormalAndLargeFonts) {
    ScopedSimPlatform plat;
    const Window windows[] = {
        {"Options", [] { return std::unique_ptr<QWidget>(new TOptionsForm); }},
        {"About", [] { return std::unique_ptr<QWidget>(new TAboutForm); }},
    };
    for (qreal scale : {1.0, 1.5})
        for (const Window& win : windows) {
            AppFont font(scale);
            std::unique_ptr<QWidget> w = win.make();
            w->show();
            for (const std::string& fault : clipped(*w))
                ADD_FAILURE() << win.name << " at " << scale << ": " << fault;
            w->hide();
        }
}
