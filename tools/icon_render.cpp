// Renders the product icon's SVG into the PNG sizes of an icon theme:
//   icon_render ICON.svg OUTDIR SIZE...  writes OUTDIR/SIZExSIZE/apps/<name>.png
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Sizes are checked one by one inside the loop, so a bad one ends the run with 2 only after the
// PNGs for the sizes before it have been written.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: icon_render ICON.svg OUTDIR SIZE...\n");
        return 2;
    }
    // The platform plugin is chosen when QGuiApplication is constructed, so this must come first;
    // offscreen needs no display, and a non-empty value from the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString svg = QString::fromLocal8Bit(argv[1]);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "icon_render: %s is not a valid SVG\n", argv[1]);
        return 1;
    }
    // Only the last suffix is dropped: "a.b.svg" gives "a.b".
    const QString name = QFileInfo(svg).completeBaseName();
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < 1 || size > 4096) {
            std::fprintf(stderr, "icon_render: bad size %s\n", argv[i]);
            return 2;
        }
        // A new QImage holds uninitialised pixels, so the fill is what makes the background
        // transparent.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, QRectF(0, 0, size, size));
        p.end();
        // The size fills both %2 places: 48 gives OUTDIR/48x48/apps.
        const QString dir = QString("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        const QString out = dir + "/" + name + ".png";
        if (!QDir().mkpath(dir) || !image.save(out, "PNG")) {
            std::fprintf(stderr, "icon_render: cannot write %s\n", qPrintable(out));
            return 1;
        }
    }
    return 0;
}
