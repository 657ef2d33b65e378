/*
 * Turns a Windows font name and height into a QFont with a fixed family list and a pixel size.
 * designFont gets the list from designFontFamilies, which looks the name up in Maps, and works out
 * the pixel size from the sign of the height. designFontHeight goes the other way, from a font to
 * the negative height used in layout.
 */
#include "controls/design_fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <cmath>

namespace {

// Every list ends in fonts that are always installed, so a missing first choice still gives a
// font of the same kind.
struct FamilyMap {
    const char* design;
    // Ends with nullptr, which the loops over it rely on to stop.
    const char* const* families;
};
const char* const SansFamilies[] = {"Liberation Sans", "Arimo", "DejaVu Sans", nullptr};
const char* const SerifFamilies[] = {"Liberation Serif", "Tinos", "DejaVu Serif", nullptr};
const char* const MonoFamilies[] = {"Liberation Mono", "Cousine", "DejaVu Sans Mono", nullptr};
const char* const WideSansFamilies[] = {"DejaVu Sans", "Liberation Sans", nullptr};

const FamilyMap Maps[] = {
    {"Arial", SansFamilies},       {"MS Sans Serif", SansFamilies},    {"Microsoft Sans Serif", SansFamilies},
    {"Helvetica", SansFamilies},   {"Times New Roman", SerifFamilies}, {"MS Serif", SerifFamilies},
    {"Courier New", MonoFamilies}, {"Courier", MonoFamilies},          {"Tahoma", WideSansFamilies},
    {"Verdana", WideSansFamilies},
};

} // namespace

// A known name gives only its replacements; an unknown one comes first, followed by the sans list.
// A null or blank name gives the sans list alone, so the result is never empty and designFont can
// take its first entry.
QStringList designFontFamilies(const char* family) {
    QString name = QString::fromUtf8(family ? family : "").trimmed();
    QStringList out;
    for (const FamilyMap& m : Maps)
        if (name.compare(QLatin1String(m.design), Qt::CaseInsensitive) == 0) {
            for (const char* const* f = m.families; *f; ++f)
                out << QString::fromLatin1(*f);
            return out;
        }
    if (!name.isEmpty())
        out << name;
    for (const char* const* f = SansFamilies; *f; ++f)
        out << QString::fromLatin1(*f);
    return out;
}

QFont designFont(const char* family, int height, bool bold, bool italic, bool underline) {
    QFont f;
    QStringList families = designFontFamilies(family);
    f.setFamily(families.first());
    // Comes after setFamily, which in Qt 6 replaces the whole list with its one name.
    f.setFamilies(families);
    f.setStyleHint(QFont::SansSerif);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    int pixels = 11;
    if (height < 0) {
        pixels = -height;
    } else if (height > 0) {
        // A line height: the em size whose ascent plus descent fits in it.
        QFont probe = f;
        probe.setPixelSize(100);
        QFontMetrics fm(probe);
        int line = std::max(1, fm.ascent() + fm.descent());
        // If the line is 115 pixels at size 100, a height of 20 gives floor(17.39) = 17. Rounded
        // metrics can still exceed the height at that size, so the loop below steps down, no
        // further than 1.
        pixels = std::max(1, int(std::floor(height * 100.0 / line)));
        probe.setPixelSize(pixels);
        while (pixels > 1 && QFontMetrics(probe).ascent() + QFontMetrics(probe).descent() > height)
            probe.setPixelSize(--pixels);
    }
    f.setPixelSize(pixels);
    return f;
}

int designFontHeight(const QFont& font) {
    int px = font.pixelSize();
    // A font sized in points has a pixelSize of -1, so the size it resolves to is used.
    if (px <= 0)
        px = QFontInfo(font).pixelSize();
    return -px;
}
