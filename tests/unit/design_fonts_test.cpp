// The windows' Windows fonts on this machine: families, pixel sizes and styles.
#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include "controls/design_fonts.h"

// A negative height is a pixel size, so -24 gives 24 pixels, and 0 falls back to 11. Names match
// without regard to case, and designFontHeight turns the font back into the negative height, -11
// for a given 0.
TEST(DesignFonts, WindowsNamesBecomeInstalledFontsOfTheSameSize) {
    struct Case {
        const char* design;
        int height;
        const char* family;
        int pixels;
    } cases[] = {
        {"Arial", -24, "Liberation Sans", 24},
        {"MS Sans Serif", -11, "Liberation Sans", 11},
        {"ms sans serif", -8, "Liberation Sans", 8},
        {"Courier New", -13, "Liberation Mono", 13},
        {"Times New Roman", -16, "Liberation Serif", 16},
        {"Arial", 0, "Liberation Sans", 11},
    };
    for (const Case& c : cases) {
        QFont f = designFont(c.design, c.height);
        QFontInfo info(f);
        EXPECT_EQ(info.family(), c.family) << c.design;
        EXPECT_EQ(f.pixelSize(), c.pixels) << c.design;
        EXPECT_EQ(designFontHeight(f), -c.pixels) << c.design;
    }
}

TEST(DesignFonts, StylesAreSetAndUnknownNamesKeptWithSansFallback) {
    QFont f = designFont("Arial", -11, true, true, true);
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    QFont plain = designFont("Arial", -11);
    EXPECT_FALSE(plain.bold() || plain.italic() || plain.underline());
    // The unknown name stays first, so a machine that has the font can use it; the sans family
    // follows as the substitute.
    QStringList fams = designFontFamilies("No Such Font");
    ASSERT_GE(fams.size(), 2);
    EXPECT_EQ(fams.first(), "No Such Font");
    EXPECT_TRUE(fams.contains("Liberation Sans"));
}

TEST(DesignFonts, PositiveHeightIsTheLineHeight) {
    for (int h : {13, 16, 27}) {
        QFont f = designFont("Arial", h);
        QFontMetrics fm(f);
        EXPECT_LE(fm.ascent() + fm.descent(), h) << h;
        QFont bigger = f;
        // One pixel more has to overflow h, which proves the chosen size is the largest that fits
        // and not merely one that fits.
        bigger.setPixelSize(f.pixelSize() + 1);
        QFontMetrics fb(bigger);
        EXPECT_GT(fb.ascent() + fb.descent(), h) << h;
    }
}
