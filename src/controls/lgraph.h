#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <vector>

class QMouseEvent;
class QPainter;

// How a value in percent is turned into a height: as it is, or through its square root (which
// spreads out the low values; 25 is drawn at half height).
enum class TScale : uint8_t { Linear = 0, Square = 1 };

// The program's scrolling line graph. Values are percentages (0 at the bottom of the plot, 100 at
// the top). The graph keeps up to twice Duration values, draws the newest Duration of them as a
// line over a tinted area, shows the newest in a level bar beside the plot, and can show a limit
// line whose handle the user drags (OnLimitChange tells the owner after each move).
//
// Every property setter and Add renders the whole control at once into a 24-bit back buffer that
// lives as long as the control keeps its size; the screen copy follows on the next paint event.
class TLGraph : public QWidget {
    Q_OBJECT
public:
    explicit TLGraph(QWidget* owner = nullptr);
    ~TLGraph() override;

    // Properties. Each setter stores the value and repaints at once.
    TScale Scale() const { return scale_; }
    void setScale(TScale s);
    QColor BorderColor() const { return border_; }
    void setBorderColor(const QColor& c);
    QColor BackgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& c);
    QColor FillColor() const { return fill_; }
    void setFillColor(const QColor& c);
    QColor GraphColor() const { return graph_; }
    void setGraphColor(const QColor& c);
    QColor GridColor() const { return grid_; }
    void setGridColor(const QColor& c);
    QColor LimitColor() const { return limitColor_; }
    void setLimitColor(const QColor& c);
    bool ShowLimit() const { return showLimit_; }
    void setShowLimit(bool on);
    // Number of sample positions across the plot; 0 or less is stored as 1.
    int Duration() const { return duration_; }
    void setDuration(int d);
    // Limit in percent, clamped to 0..100. Setting it never fires OnLimitChange.
    int Limit() const { return limit_; }
    void setLimit(int l);
    // The label font is the widget's own font (QWidget::setFont copies it and repaints).
    QFont Font() const { return font(); }

    // Appends a value (not clamped); drops the oldest one when more than 2 x Duration are held.
    void Add(float value);
    // Marks the whole control for rendering into the back buffer and schedules its copy to the
    // screen. The rendering waits until the picture is wanted (shown or asked for), so a graph
    // behind another page or a hidden window costs nothing while points arrive.
    void Paint();
    // Draws the control with its top-left corner at the painter's origin: the back buffer, and on
    // a denser device (a pixel ratio above 1) the axis labels again at the device's own density.
    void PaintOn(QPainter& p) const;

    // Form-designer behaviour: preview samples when empty, a level bar at 65, no mouse handling.
    void setDesigning(bool on);
    bool designing() const { return designing_; }

    // What the graph holds and shows, for its owner and for tests.
    const std::vector<float>& samples() const { return samples_; }
    const QImage& backBuffer() const;
    bool dragging() const { return dragging_; }

    // The height in percent of the plot at which a value is drawn on a scale.
    static int displayValue(double value, TScale scale);
    // Whether a point of the control lies in the limit handle's zone (whether the limit is shown
    // or not).
    bool inHandleZone(int x, int y) const;

signals:
    void OnLimitChange(TLGraph* Sender);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;

    void LGraphMouseDown(QMouseEvent* e);
    void LGraphMouseMove(QMouseEvent* e);
    void LGraphMouseUp(QMouseEvent* e);

private:
    struct Rgb {
        uint8_t r, g, b;
    };
    static Rgb rgbOf(const QColor& c) { return {uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())}; }
    struct LabelMetrics {
        bool valid = false;
        int fh = 0;     // font height as the platform reports it: minus the pixel size
        int ascent = 0; // from the top of a text line to its baseline
        int w100 = 0, w50 = 0, w25 = 0, w0 = 0;
    };

    void append(float value);
    void render();
    void ensureMetrics();
    void fillRect(int l, int t, int r, int b, Rgb c);
    void drawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, Rgb c);
    void frameRect(int l, int t, int r, int b, Rgb frame, Rgb inside);
    void drawLabels(QPainter& p, int lw, int H) const;
    void drawLevelBar(int lw, int H, int PH);
    void drawGrid(int l, int t, int r, int b);
    void drawCurve(int l, int t, int r, int b);
    void tintBelow(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int l, int t, int r, int b);
    void drawLimit(int W, int t, int b, int l, int r);

    TScale scale_ = TScale::Linear;
    QColor border_{180, 180, 180};
    QColor background_{220, 220, 220};
    QColor fill_{255, 255, 255};
    QColor graph_{0, 130, 200};
    QColor grid_{210, 210, 210};
    QColor limitColor_{200, 180, 100};
    bool showLimit_ = false;
    int duration_ = 10;
    int limit_ = 0;

    bool designing_ = false;
    bool dragging_ = false;
    std::vector<float> samples_; // oldest first
    QImage buffer_;              // 24 bits per pixel, re-created only on a size change
    bool stale_ = true;          // buffer_ no longer shows the control's state
    std::vector<uint8_t*> rows_; // row addresses of buffer_, filled at the start of each paint
    uint8_t tint_[3][256] = {};  // area tint per channel, from the graph colour
    LabelMetrics metrics_;
};
