/*
 * Turns an icon's name into a file and that file into a fixed square of 32-bit pixels. The search
 * builds candidate paths from the data folders and stops at the first regular file of acceptable
 * size; decoding is a separate step, so a file found may still fail to read. The functions share
 * no state, and the folder list may come from the environment or from the caller.
 */
#include "platform/linux/icon_files.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// The sizes of an icon theme's folders, nearest the 16 x 16 of a list row first; a scalable
// picture before the large ones, which shrink less well.
constexpr const char* Sizes[] = {"16x16", "22x22", "24x24",   "32x32",   "48x48",  "scalable",
                                 "64x64", "96x96", "128x128", "256x256", "512x512"};
constexpr const char* Extensions[] = {".png", ".svg", ".xpm"};
constexpr int Side = 16;

bool isRegular(const std::string& path) {
    struct stat st {};
    // Icons are small; anything else (a device, a huge file) is not one.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= (8 << 20);
}

// Empty and relative parts are dropped: "/a::b:/c" gives "/a" and "/c". The last part ends at the
// text's size, which moves start one past it and ends the loop.
std::vector<std::string> splitColon(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(':', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start && text[start] == '/')
            out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

} // namespace

std::string findIconFile(const std::string& icon, const std::vector<std::string>& dataDirs) {
    if (icon.empty())
        return {};
    if (icon[0] == '/')
        return isRegular(icon) ? icon : std::string();
    if (icon.find('/') != std::string::npos || icon == "." || icon == "..")
        return {};
    // A name given with its extension, as older entries do, is looked up as it is written.
    std::vector<std::string> names;
    for (const char* ext : Extensions) {
        const std::string e = ext;
        // The name must be longer than the extension, so ".png" alone still gets extensions added.
        // A dot elsewhere, as in "org.app", does not count either: it is tried as "org.app.png",
        // then ".svg", then ".xpm".
        if (icon.size() > e.size() && icon.compare(icon.size() - e.size(), e.size(), e) == 0)
            names.push_back(icon);
    }
    if (names.empty())
        for (const char* ext : Extensions)
            names.push_back(icon + ext);
    // The folder is the outermost loop, so its order outweighs size: a 512x512 icon in the first
    // folder wins over a 16x16 one in the second. No pixmaps folder is tried until every folder's
    // hicolor sizes have failed.
    for (const std::string& dir : dataDirs)
        for (const char* size : Sizes)
            for (const std::string& name : names)
                if (const std::string f = dir + "/icons/hicolor/" + size + "/apps/" + name; isRegular(f))
                    return f;
    for (const std::string& dir : dataDirs)
        for (const std::string& name : names)
            if (const std::string f = dir + "/pixmaps/" + name; isRegular(f))
                return f;
    return {};
}

bool readIconFile(const std::string& file, IconImage& out) {
    QImageReader reader(QString::fromStdString(file));
    // A picture drawn from a description (SVG) is drawn at the size wanted.
    const QSize size = reader.size();
    // The scaled size has to be set before read(). Other formats are decoded at their own size and
    // scaled below.
    if (size.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize) &&
        reader.format().toLower() == "svg")
        reader.setScaledSize(size.scaled(Side, Side, Qt::KeepAspectRatio));
    QImage img = reader.read();
    if (img.isNull() || img.width() <= 0 || img.height() <= 0)
        return false;
    // A 64 x 32 picture becomes 16 x 8 and is drawn at (0, 4), leaving four clear rows above and
    // below. Smaller pictures are enlarged the same way.
    if (img.width() != Side || img.height() != Side) {
        // Centred on a clear square, its proportions kept.
        const QImage scaled = img.scaled(Side, Side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QImage square(Side, Side, QImage::Format_ARGB32);
        square.fill(Qt::transparent);
        QPainter p(&square);
        p.drawImage((Side - scaled.width()) / 2, (Side - scaled.height()) / 2, scaled);
        p.end();
        img = square;
    }
    // The copy below reads each pixel as one uint32_t, which needs this format even when the
    // picture already had the right size.
    img = img.convertToFormat(QImage::Format_ARGB32);
    out.width = img.width();
    out.height = img.height();
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        std::copy(row, row + out.width, out.pixels.begin() + ptrdiff_t(y) * out.width);
    }
    return true;
}

std::vector<std::string> defaultIconDataDirs() {
    std::vector<std::string> dirs;
    const char* home = std::getenv("XDG_DATA_HOME");
    if (home && *home == '/')
        dirs.push_back(home);
    else if (const char* h = std::getenv("HOME"); h && *h == '/')
        dirs.push_back(std::string(h) + "/.local/share");
    const char* data = std::getenv("XDG_DATA_DIRS");
    for (const std::string& d : splitColon(data && *data ? data : "/usr/local/share:/usr/share"))
        dirs.push_back(d);
    return dirs;
}
