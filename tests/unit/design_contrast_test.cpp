// Every text of the program's windows against its background: at least 4.5:1, or 3:1 for large
// text (24 pixels, or 18.66 bold). Drawn controls are measured on their pictures; standard
// controls take their colours from the design's palette, whose pairs are checked directly.
#include <QLabel>
#include <QPalette>
#include <QTextEdit>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

#include "app/pages/overview_page.h"
#include "app/tray/tray_info.h"
#include "app/windows/about_form.h"
#include "app/windows/design_palette.h"
#include "app/windows/window_look.h"
#include "controls/aa_label.h"
#include "controls/htedit.h"
#include "support/main_form_fixture.h"

namespace {

// Relative luminance as the web accessibility guidelines (WCAG) define it: the sRGB channels are
// made linear before they are weighted, since the stored values don't grow in step with light. The
// weights add up to 1, so black gives 0 and white 1. Alpha plays no part.
double luminance(const QColor& c) {
    auto channel = [](int v) {
        double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The lighter colour goes on top whichever argument it is, so the order of text and background
// doesn't matter and the result runs from 1 (equal colours) to 21 (black on white: 1.05 / 0.05).
// The grey 119,119,119 on white has luminance 0.184 and gives 1.05 / 0.234 = 4.48, just short of
// 4.5.
double contrast(const QColor& a, const QColor& b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pixel sizes are whole numbers, so the bold limit of 18.66 becomes 19. A font set in points
// reports a pixel size of -1 and counts as small, which holds it to the stricter 4.5.
bool largeText(const QFont& f) {
    return f.pixelSize() >= 24 || (f.bold() && f.pixelSize() >= 19);
}

// A text on a picture: the background is the picture's most frequent colour, the text's colour
// the pixel that stands out from it most (the core of a stroke, where smoothing leaves the pen's
// own colour).
struct Measured {
    QColor back, text;
    // Zero lies below any real contrast, which is at least 1, so the first colour compared is
    // taken.
    double ratio = 0;
};

// The rectangle must lie inside the picture. Text that wasn't drawn leaves one colour, which is
// then both back and text with a ratio of 1, so the callers' limits fail instead of passing on an
// empty picture.
Measured measure(const QImage& picture, const QRect& r) {
    // RGB32 has no transparency, so pixels of the same visible colour share one key in the map.
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the <=
    // in both loops.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[img.pixel(x, y)];
    Measured m;
    int most = 0;
    // On a tie the colour with the lower value wins, because the map is sorted and only a greater
    // count replaces the choice. The background has to be settled here before the next loop can
    // compare against it.
    for (auto [rgb, n] : counts)
        if (n > most)
            most = n, m.back = QColor(rgb);
    for (auto [rgb, n] : counts)
        if (double c = contrast(QColor(rgb), m.back); c > m.ratio)
            m.ratio = c, m.text = QColor(rgb);
    return m;
}

// grab() renders the widget into a pixmap itself, so the widget needn't be on the screen.
QImage picture(QWidget* w) {
    return w->grab().toImage();
}

std::string rgb(const QColor& c) {
    return std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue());
}

class DesignContrast : public MainFormFixture {};

} // namespace

TEST_F(DesignContrast, SideMenuCaptionsReadOnTheMenuAndOnTheOpenPageBar) {
    TSMenu* menu = form->PageMenu;
    // Row count and row height are fixed here and must agree with the menu's own layout, or the
    // rectangles below would cut across two captions.
    const int rows = 10, IH = 32;
    // First, middle and last row, so the bar is tried at both ends of the menu as well as between
    // other rows.
    for (int open : {0, 4, 9}) {
        menu->setItemIndex(open);
        const QImage img = picture(menu);
        QColor bar, rest;
        for (int i = 0; i < rows; ++i) {
            // One pixel is left off at the top and bottom of the row: row 4 spans y 128 to 159 and
            // is measured from 129 to 158, so a neighbour's colour at the border can't pass for
            // text.
            Measured m = measure(img, QRect(0, i * IH + 1, img.width(), IH - 2));
            EXPECT_GE(m.ratio, 4.5) << "item " << i << ": " << rgb(m.text) << " on " << rgb(m.back);
            (i == open ? bar : rest) = m.back;
        }
        // The open page's bar stays visibly apart from the rest of the menu.
        EXPECT_GE(contrast(bar, rest), 1.25) << rgb(bar) << " beside " << rgb(rest);
    }
}

TEST_F(DesignContrast, PageTitleIsLargeTextOnItsBar) {
    TAALabel* title = form->PageTitle;
    // Checked first because the limit of 3.0 below holds for large text alone; a smaller title
    // font would need 4.5.
    ASSERT_TRUE(largeText(title->Font().font));
    Measured m = measure(picture(title), title->rect());
    EXPECT_EQ(m.back, MenuBackColor);
    EXPECT_GE(m.ratio, 3.0) << rgb(m.text) << " on " << rgb(m.back);
}

TEST_F(DesignContrast, IntroductionBoxesReadInTheirDisabledColours) {
    auto* intro = form->findChild<QTextEdit*>("intro");
    ASSERT_TRUE(intro);
    // The Disabled group is read explicitly, because the same roles can have other colours in the
    // Active group.
    const QPalette& p = intro->palette();
    EXPECT_GE(
        contrast(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Disabled, QPalette::Base)),
        4.5);
}

TEST_F(DesignContrast, ReportStylesReadOnTheReportBox) {
    THTEdit* report = form->page<TOverviewPage>().system_info;
    const QColor base = designPalette().color(QPalette::Base);
    // The styles are counted from 1. Their colours are compared with the palette's Base directly,
    // and the limit follows the font of the style, so making a style smaller can raise what its
    // colour has to reach.
    for (int i = 1; i <= 5; ++i) {
        const ColoredFont& f = *report->F(i);
        EXPECT_GE(contrast(f.color, base), largeText(f.font) ? 3.0 : 4.5)
            << "style " << i << ": " << rgb(f.color);
    }
}

// The suite has its own name because GoogleTest doesn't allow TEST and TEST_F in one suite, and
// these checks need no main window.
TEST(DesignContrastPalette, EveryTextRoleReadsOnItsGround) {
    const QPalette p = designPalette();
    struct Pair {
        QPalette::ColorGroup group;
        QPalette::ColorRole text, ground;
    };
    // Selected text is listed for three groups, since Qt picks the group by the state of the
    // window and widget: a selection stays visible when the window loses the focus.
    const Pair pairs[] = {
        {QPalette::Active, QPalette::WindowText, QPalette::Window},
        {QPalette::Active, QPalette::Text, QPalette::Base},
        {QPalette::Active, QPalette::Text, QPalette::AlternateBase},
        {QPalette::Active, QPalette::ButtonText, QPalette::Button},
        {QPalette::Active, QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::Inactive, QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::Disabled, QPalette::HighlightedText, QPalette::Highlight},
        {QPalette::Active, QPalette::ToolTipText, QPalette::ToolTipBase},
        {QPalette::Active, QPalette::Link, QPalette::Base},
        {QPalette::Active, QPalette::LinkVisited, QPalette::Base},
        {QPalette::Active, QPalette::PlaceholderText, QPalette::Base},
        {QPalette::Disabled, QPalette::WindowText, QPalette::Window},
        {QPalette::Disabled, QPalette::Text, QPalette::Base},
        {QPalette::Disabled, QPalette::ButtonText, QPalette::Button},
    };
    for (const Pair& c : pairs) {
        QColor t = p.color(c.group, c.text), g = p.color(c.group, c.ground);
        EXPECT_GE(contrast(t, g), 4.5)
            << "group " << c.group << " role " << c.text << ": " << rgb(t) << " on " << rgb(g);
    }
}

TEST(DesignContrastPalette, ButtonCaptionsReadOnEveryShadeOfTheirFaces) {
    for (bool pressed : {false, true}) {
        // Both faces are tried with both fonts, so a change to the gradient or to either caption
        // colour is caught in any combination.
        const QImage face = buttonFace(pressed, 1);
        // The caption sits in the face's middle rows, over its gradient.
        for (int y = 4; y < face.height() - 4; ++y)
            for (const ColoredFont& f : {buttonFont(), buttonPointFont()}) {
                // One column is enough for a gradient that runs from top to bottom; the centre is
                // taken, away from the side edges.
                QColor ground = face.pixelColor(face.width() / 2, y);
                EXPECT_GE(contrast(f.color, ground), 4.5) << rgb(f.color) << " on " << rgb(ground);
            }
    }
    // Link buttons and the logo lie on the window's grey panel; the logo is large text.
    for (const ColoredFont& f : {buttonFont(), buttonPointFont()})
        EXPECT_GE(contrast(f.color, PanelColor), 4.5);
    EXPECT_GE(contrast(MenuColor, PanelColor), 3.0);
}

TEST_F(DesignContrast, SmallWindowsTitlesLinksAndTrayDetails) {
    // The maroon title of a framed window, measured on its panel.
    QLabel* title = addWindowTitle(options.get(), "Velocitrone Options");
    // The label fills its own ground from its palette's Window role, so giving that role the
    // panel's colour puts the panel into the picture that is measured.
    title->setAutoFillBackground(true);
    QPalette pal = title->palette();
    pal.setColor(QPalette::Window, PanelColor);
    title->setPalette(pal);
    Measured m = measure(picture(title), title->rect());
    EXPECT_GE(m.ratio, 4.5) << rgb(m.text) << " on " << rgb(m.back);

    TAboutForm about;
    for (TLinkBtn* link : about.findChildren<TLinkBtn*>())
        for (const ColoredFont& f : {link->Font(), link->FontPoint()})
            EXPECT_GE(contrast(f.color, PanelColor), 4.5) << link->objectName().toStdString();

    TTrayInfo tray;
    tray.setLines("CPU usage: 23 %\nMemory load: 41 %");
    tray.show();
    const QImage img = picture(&tray);
    // The outermost ring of pixels is left out, because measure() takes the most contrasting pixel
    // as the text and an edge line could outdo the real letters.
    Measured t = measure(img, img.rect().adjusted(1, 1, -1, -1));
    EXPECT_GE(t.ratio, 4.5) << rgb(t.text) << " on " << rgb(t.back);
    tray.hide();
}
