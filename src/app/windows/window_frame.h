#pragma once
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPolygon>
#include <QRegion>

class QPainter;
class QWidget;

// The program's own window frame, shared by the main window, the options and about windows and
// the progress dialog: the window has no system border; its edges are painted from a small
// frame picture (edge strips stretched, corners mirrored), its corners are cut off by a window
// mask set each time it is shown, and a left drag on the frame margin moves it.
//
// installWindowFrame attaches one TWindowFrame to a window (owned by it, with its own drag state)
// and makes the window frameless. Apply it once, before the window is first shown:
//
//     installWindowFrame(this);                      // in the window's constructor
//
// The window's children (its panel) lie inside the margin: presses on them never start a drag.
class TWindowFrame : public QObject {
    Q_OBJECT
public:
    explicit TWindowFrame(QWidget* window, const QImage& borderImage = QImage());
    ~TWindowFrame() override;

    // The frame picture: 9 x 12 logical pixels (a denser picture with a device pixel ratio keeps
    // its detail on a high-density screen). The default is drawn by defaultBorderImage.
    const QImage& borderImage() const { return border_; }
    void setBorderImage(const QImage& img);

    // The window outline for a client of W x H: a polygon with the corners cut off.
    static QPolygon outline(int W, int H);
    static QRegion outlineRegion(int W, int H);
    // Whether a point of the client lies on the frame margin, where a left press starts a drag.
    static bool onMargin(int W, int H, QPoint p);
    // Paints the frame onto a W x H surface.
    static void paintFrame(QPainter& p, const QImage& border, int W, int H);
    // Makes the pixels outside the outline transparent: where the desktop shapes a window by its
    // pixels alone (Wayland, where a mask only limits where the window takes the pointer).
    static void clearOutside(QPainter& p, int W, int H);

    // Sets the window's mask to the outline of its present size.
    void applyOutline();
    bool dragging() const { return dragging_; }
    QPoint dragOrigin() const { return dragOrigin_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* window_;
    QImage border_;
    bool shapedByPixels_; // the window has an alpha channel, its corners cut in its pixels
    bool dragging_ = false;
    QPoint dragOrigin_;
};

// The built-in frame picture at a device pixel ratio: a blue outline along the cut corner and the
// edges, a lighter inner line, white inside.
QImage defaultBorderImage(qreal dpr = 1);

// Attaches the frame to a window; an empty picture means the built-in one at the window's
// pixel ratio.
TWindowFrame* installWindowFrame(QWidget* window, const QImage& borderImage = QImage());

class TImgButton;
// Escape in a secondary window presses its closing button (OK, Cancel or Close), while that
// button is shown and enabled, as a dialog's Escape does.
void pressOnEscape(QWidget* window, TImgButton* button);
