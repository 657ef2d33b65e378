#pragma once
#include <QIconEngine>
#include <QImage>
#include <QList>
#include <QPixmap>

// What the tray icon draws its bar picture with: the 16 x 16 picture and its copies enlarged
// pixel by pixel, handed out as an icon made of those pixmaps hands them out (the smallest copy
// at least as large as asked, else the largest; one still too large made smaller smoothly), but
// without the application's shared pixmap cache. Each new picture is a new icon, and that cache
// would keep every old picture's scaled copies until it held its 10 MB; here they go with the
// icon. The engine keeps only the last copy it scaled, for a tray that paints again unchanged.
class TrayBarsIconEngine : public QIconEngine {
public:
    explicit TrayBarsIconEngine(const QImage& bars);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;
    bool isNull() override;

    // The copies made for sizes no pixmap has, kept at this moment (none or one).
    int keptCopies() const { return kept_.isNull() ? 0 : 1; }

private:
    const QPixmap& bestFor(const QSize& size) const;

    QList<QPixmap> copies_; // 16, 32, 48 and 64 pixels square
    QPixmap kept_;          // the last copy scaled or restyled, and what it was made for
    QSize keptSize_;
    QIcon::Mode keptMode_ = QIcon::Normal;
};
