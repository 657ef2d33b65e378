// The anti-aliased label: its font, the three alignments and where the caption sits.
#include <QFontMetrics>
#include <QPainter>
#include <gtest/gtest.h>

#include "controls/aa_label.h"
#include "support/painted.h"

namespace {

// A colour far from the white of the text, so a pixel that differs from it counts as ink.
const QColor Ground(85, 141, 209);

QImage painted(const TAALabel& l) {
    return paintedOn(l, Ground);
}

TEST(AALabel, CaptionPlacedByAlignmentWithTheLastPixelOneFromTheRightEdge) {
    TAALabel l(nullptr, "PageTitle");
    EXPECT_EQ(l.Caption(), "PageTitle");
    l.resize(481, 42);
    l.setFont({designFont("Arial", -24, true), Qt::white});
    l.setCaption("System Overview");
    QFont f = l.drawingFont();
    QFontMetrics fm(f);
    int tw = fm.horizontalAdvance("System Overview");
    // The caption starts one pixel in on the left, ends one pixel in on the right, and is centred
    // with whole-number halves. A text 200 wide would start at 1, 280 or 140, and on the right it
    // would cover columns 280 to 479.
    struct Case {
        TAlignment a;
        int x;
    } cases[] = {{taLeftJustify, 1}, {taRightJustify, 481 - tw - 1}, {taCenter, 240 - tw / 2}};
    for (const Case& c : cases) {
        l.setAlignment(c.a);
        // Top of the text line: -24 * 7 / 10 + 42 / 2 + 1 = 6.
        EXPECT_EQ(l.captionOrigin(), QPoint(c.x, 6)) << c.a;
        QImage want(l.size(), QImage::Format_RGB888);
        want.fill(Ground);
        QPainter p(&want);
        p.setFont(f);
        p.setPen(Qt::white);
        // drawText takes the baseline, so the expected top of 6 is moved down by the ascent.
        p.drawText(c.x, 6 + fm.ascent(), "System Overview");
        p.end();
        QImage got = painted(l);
        EXPECT_EQ(got, want) << c.a;
        if (c.a == taRightJustify) {
            // The caption's ink ends at column 479 or just before it (the last glyph's side bearing).
            int last = -1;
            // Columns are scanned from left to right, so the last hit is the rightmost ink. If
            // nothing was painted, last stays -1 and the lower bound fails.
            for (int x = 0; x < got.width(); ++x)
                for (int y = 0; y < got.height(); ++y)
                    if (got.pixelColor(x, y) != Ground)
                        last = x;
            EXPECT_LE(last, 479);
            EXPECT_GE(last, 476);
        }
    }
}

TEST(AALabel, DrawingFontIsAntiAliasedWithTheFontsStyleAndNoStrikeOut) {
    TAALabel l;
    QFont base = designFont("Arial", -24, true, true, true);
    // Set on purpose, so that the false expected below shows the label drops it while it keeps
    // bold, italic and underline.
    base.setStrikeOut(true);
    l.setFont({base, Qt::white});
    QFont f = l.drawingFont();
    EXPECT_EQ(f.weight(), QFont::Bold);
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_FALSE(f.strikeOut());
    EXPECT_EQ(f.pixelSize(), 24);
    EXPECT_TRUE(f.styleStrategy() & QFont::PreferAntialias);
    l.setFont({designFont("Arial", -24), Qt::white});
    EXPECT_EQ(l.drawingFont().weight(), QFont::Normal);

    // The edges of the letters are blended with the ground.
    l.resize(200, 42);
    l.setCaption("Overview");
    QImage img = painted(l);
    bool blended = false;
    // One pixel that is neither ground nor pure text colour is proof enough, so both loops stop at
    // the first.
    for (int y = 0; y < img.height() && !blended; ++y)
        for (int x = 0; x < img.width() && !blended; ++x) {
            QColor c = img.pixelColor(x, y);
            blended = c != Ground && c != QColor(Qt::white);
        }
    EXPECT_TRUE(blended);
}

} // namespace
