// Icons of autostart entries found in the desktop's icon folders and read at 16 x 16 pixels.
#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "platform/linux/icon_files.h"

namespace {

// A square picture of one colour, written where the test says.
void writePicture(const std::string& path, int side, const QColor& colour) {
    // Saving an image does not create missing folders, so they are made first.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    QImage img(side, side, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels until it is filled.
    img.fill(colour);
    // The file's extension selects the format, PNG or XPM here. A failed assertion leaves only
    // this helper, and the calling test runs on.
    ASSERT_TRUE(img.save(QString::fromStdString(path)));
}

// Builds two data folders in which each icon name has competing files or just one place, then
// checks which file wins and how a picture is read.
TEST(AutostartIcons, TheFileOfAnIconIsFoundByNameSizeAndPlace) {
    QTemporaryDir dir;
    const std::string a = dir.filePath("a").toStdString(), b = dir.filePath("b").toStdString();
    writePicture(a + "/icons/hicolor/48x48/apps/tool.png", 48, Qt::red);
    writePicture(a + "/icons/hicolor/16x16/apps/tool.png", 16, Qt::red);
    // The same size as in the first folder, so only the order of the folders decides between them.
    writePicture(b + "/icons/hicolor/16x16/apps/tool.png", 16, Qt::red);
    writePicture(a + "/icons/hicolor/256x256/apps/big.png", 256, Qt::red);
    std::filesystem::create_directories(a + "/icons/hicolor/scalable/apps");
    writeFileAtomically(a + "/icons/hicolor/scalable/apps/big.svg",
                        "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'/>");
    // This one is already 16 pixels wide, yet the 32 pixel theme icon below is expected for the
    // bare name; only old.xpm asks for this file.
    writePicture(b + "/pixmaps/old.xpm", 16, Qt::red);
    writePicture(b + "/icons/hicolor/32x32/apps/old.png", 32, Qt::red);
    writePicture(b + "/pixmaps/plain.png", 16, Qt::red);
    const std::vector<std::string> dirs{a, b};
    struct Case {
        const char* what;
        std::string icon, file;
    } cases[] = {
        {"the size nearest 16 in the first folder", "tool", a + "/icons/hicolor/16x16/apps/tool.png"},
        {"scalable before the large sizes", "big", a + "/icons/hicolor/scalable/apps/big.svg"},
        {"the theme before the pixmaps", "old", b + "/icons/hicolor/32x32/apps/old.png"},
        {"a name written with its extension", "old.xpm", b + "/pixmaps/old.xpm"},
        {"the pixmaps at last", "plain", b + "/pixmaps/plain.png"},
        {"a full path", b + "/pixmaps/plain.png", b + "/pixmaps/plain.png"},
        {"a full path that is not there", b + "/pixmaps/none.png", ""},
        {"a folder", b + "/pixmaps", ""},
        {"a name with a folder in it", "../pixmaps/plain", ""},
        {"no such icon", "missing", ""},
        {"no name", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findIconFile(c.icon, dirs), c.file) << c.what;

    IconImage img;
    // The checks below use the image, so the test stops here if reading fails.
    ASSERT_TRUE(readIconFile(a + "/icons/hicolor/48x48/apps/tool.png", img));
    EXPECT_EQ(img.width, 16);
    EXPECT_EQ(img.height, 16);
    // Row 8, column 8 is index 136 of the 256 pixels, near the middle; the value is opaque red
    // with alpha in the top byte.
    EXPECT_EQ(img.pixels.at(8 * 16 + 8), 0xFFFF0000u) << "shrunk to 16 x 16";
    // The name promises a PNG but the content is plain text, so reading has to report failure.
    writeFileAtomically(b + "/pixmaps/broken.png", "not a picture");
    EXPECT_FALSE(readIconFile(b + "/pixmaps/broken.png", img));
}

} // namespace
