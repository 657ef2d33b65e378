// The line graph's properties, samples and limit dragging; the drawing is in lgraph_paint.cpp.
#include "controls/lgraph.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "text/numbers.h"

TLGraph::TLGraph(QWidget* owner) : QWidget(owner) {
    // The back buffer covers every pixel, so Qt need not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The cursor follows the handle zone even while no button is held.
    setMouseTracking(true);
}

TLGraph::~TLGraph() = default;

void TLGraph::setScale(TScale s) {
    scale_ = s;
    Paint();
}

void TLGraph::setBorderColor(const QColor& c) {
    border_ = c;
    Paint();
}

void TLGraph::setBackgroundColor(const QColor& c) {
    background_ = c;
    Paint();
}

void TLGraph::setFillColor(const QColor& c) {
    fill_ = c;
    Paint();
}

void TLGraph::setGraphColor(const QColor& c) {
    graph_ = c;
    Paint();
}

void TLGraph::setGridColor(const QColor& c) {
    grid_ = c;
    Paint();
}

void TLGraph::setLimitColor(const QColor& c) {
    limitColor_ = c;
    Paint();
}

void TLGraph::setShowLimit(bool on) {
    showLimit_ = on;
    Paint();
}

void TLGraph::setDuration(int d) {
    // The buffer is left as it is: it shrinks by at most one value per Add.
    duration_ = d <= 0 ? 1 : d;
    Paint();
}

void TLGraph::setLimit(int l) {
    limit_ = std::clamp(l, 0, 100);
    Paint();
}

void TLGraph::setDesigning(bool on) {
    designing_ = on;
    dragging_ = false;
    setMouseTracking(!on);
    Paint();
}

void TLGraph::append(float value) {
    samples_.push_back(value);
    if (samples_.size() > size_t(2) * size_t(duration_))
        samples_.erase(samples_.begin());
}

void TLGraph::Add(float value) {
    append(value);
    Paint();
}

int TLGraph::displayValue(double value, TScale scale) {
    double d = value;
    if (scale == TScale::Square)
        // Negative values have no square root; they are mirrored below the base line instead.
        d = value >= 0 ? std::sqrt(value * 100.0) : -std::sqrt(-value * 100.0);
    // Far outside the plot every value looks the same; the bound keeps the integers small.
    return int(truncClamped(d, -1e6, 1e6));
}

bool TLGraph::inHandleZone(int x, int y) const {
    int W = width(), H = height();
    int hm = int(int64_t(H - 8) * displayValue(limit_, scale_) / 100);
    return x > W - 10 && H - 8 - hm < y && y < H - hm;
}

void TLGraph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintOn(p);
}

void TLGraph::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange) {
        metrics_.valid = false;
        Paint();
    }
    QWidget::changeEvent(e);
}

void TLGraph::mousePressEvent(QMouseEvent* e) {
    if (!designing_)
        LGraphMouseDown(e);
}

void TLGraph::mouseMoveEvent(QMouseEvent* e) {
    if (!designing_)
        LGraphMouseMove(e);
}

void TLGraph::mouseReleaseEvent(QMouseEvent* e) {
    if (!designing_)
        LGraphMouseUp(e);
}

namespace {
QPoint pixelOf(const QMouseEvent* e) {
    QPointF p = e->position();
    return {int(std::floor(p.x())), int(std::floor(p.y()))};
}
} // namespace

void TLGraph::LGraphMouseDown(QMouseEvent* e) {
    QPoint p = pixelOf(e);
    if (e->button() == Qt::LeftButton && inHandleZone(p.x(), p.y()))
        dragging_ = true;
}

void TLGraph::LGraphMouseMove(QMouseEvent* e) {
    QPoint pt = pixelOf(e);
    // The cursor follows the zone of the limit as it was before this move.
    bool overHandle = inHandleZone(pt.x(), pt.y());
    if (dragging_) {
        int H = height();
        // A graph too low to have a plot maps every position to 0.
        int p = H > 8 ? ((H - pt.y()) * 100 - 400) / (H - 8) : 0;
        p = std::clamp(p, 0, 100);
        if (scale_ == TScale::Square)
            p = p * p / 100;
        setLimit(p);
        emit OnLimitChange(this);
    }
    setCursor(overHandle ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TLGraph::LGraphMouseUp(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        dragging_ = false;
}
