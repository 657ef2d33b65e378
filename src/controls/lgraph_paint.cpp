// Drawing of the line graph into its back buffer. Everything but the labels is written directly
// into the 24-bit rows; rectangles exclude their right and bottom edges and lines their end point.
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "controls/lgraph.h"

namespace {
// Preview samples of a graph shown in a form designer, taken in turn.
const float PreviewSamples[10] = {0, 25, 25, 50, 50, 75, 75, 100, 0, 100};

// a / n rounded to the nearest integer (halves upward), for n > 0.
int64_t roundDiv(int64_t a, int64_t n) {
    int64_t q = 2 * a + n, d = 2 * n;
    return q >= 0 ? q / d : -((-q + d - 1) / d);
}
} // namespace

// The rendering is deferred to the next paint rather than done here, and nothing visible changes
// by it: the screen shows only what a paint copies, and backBuffer() renders a stale buffer first,
// so whoever reads it sees the control's present state. Several changes in a row (a point a
// second for each of nine graphs, a setter after another) cost one rendering, and graphs on
// hidden pages none.
void TLGraph::Paint() {
    // The designer's preview samples are there as soon as the control is painted.
    if (designing_ && samples_.empty())
        for (int i = 0; i < 100; ++i)
            append(PreviewSamples[i % 10]);
    stale_ = true;
    update();
}

const QImage& TLGraph::backBuffer() const {
    if (stale_ || buffer_.size() != size())
        const_cast<TLGraph*>(this)->render();
    return buffer_;
}

void TLGraph::ensureMetrics() {
    if (metrics_.valid)
        return;
    QFontMetrics fm(font());
    metrics_.fh = -QFontInfo(font()).pixelSize();
    metrics_.ascent = fm.ascent();
    metrics_.w100 = fm.horizontalAdvance("100%");
    metrics_.w50 = fm.horizontalAdvance("50%");
    metrics_.w25 = fm.horizontalAdvance("25%");
    metrics_.w0 = fm.horizontalAdvance("0%");
    metrics_.valid = true;
}

void TLGraph::fillRect(int l, int t, int r, int b, Rgb c) {
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, buffer_.width());
    b = std::min(b, buffer_.height());
    if (l >= r || t >= b)
        return;
    uint8_t* first = rows_[t] + 3 * l;
    for (int x = 0; x < r - l; ++x) {
        first[3 * x] = c.r;
        first[3 * x + 1] = c.g;
        first[3 * x + 2] = c.b;
    }
    for (int y = t + 1; y < b; ++y)
        std::memcpy(rows_[y] + 3 * l, first, size_t(3) * size_t(r - l));
}

void TLGraph::frameRect(int l, int t, int r, int b, Rgb frame, Rgb inside) {
    fillRect(l, t, r, b, frame);
    fillRect(l + 1, t + 1, r - 1, b - 1, inside);
}

// A 1-pixel line from (x1, y1) toward (x2, y2), the end point excluded. Only the steps that fall
// inside the buffer are visited, so points far outside the plot cost nothing.
void TLGraph::drawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, Rgb c) {
    const int64_t W = buffer_.width(), H = buffer_.height();
    int64_t dx = x2 - x1, dy = y2 - y1;
    int64_t n = std::max(std::abs(dx), std::abs(dy));
    if (n == 0)
        return;
    // Steps along the longer axis move by exactly one pixel; keep those inside the buffer.
    bool alongX = std::abs(dx) >= std::abs(dy);
    int64_t start = alongX ? x1 : y1, dir = alongX ? (dx > 0 ? 1 : -1) : (dy > 0 ? 1 : -1);
    int64_t extent = alongX ? W : H;
    int64_t lo = 0, hi = n; // steps [lo, hi)
    if (dir > 0) {
        lo = std::max(lo, -start);
        hi = std::min(hi, extent - start);
    } else {
        lo = std::max(lo, start - (extent - 1));
        hi = std::min(hi, start + 1);
    }
    for (int64_t i = lo; i < hi; ++i) {
        int64_t x = x1 + roundDiv(i * dx, n), y = y1 + roundDiv(i * dy, n);
        if (x < 0 || x >= W || y < 0 || y >= H)
            continue;
        uint8_t* p = rows_[size_t(y)] + 3 * x;
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
}

void TLGraph::render() {
    stale_ = false;
    const int W = width(), H = height();
    // 1. The back buffer follows the control's size and is kept otherwise.
    if (buffer_.width() != W || buffer_.height() != H) {
        buffer_ = W > 0 && H > 0 ? QImage(W, H, QImage::Format_RGB888) : QImage();
        rows_.assign(size_t(std::max(H, 0)), nullptr);
    }
    if (buffer_.isNull())
        return;
    // The row table is refreshed every paint: a copy someone took of the buffer makes bits()
    // detach, which moves the rows.
    uint8_t* bits = buffer_.bits();
    const qsizetype stride = buffer_.bytesPerLine();
    for (int y = 0; y < H; ++y)
        rows_[size_t(y)] = bits + y * stride;

    if (designing_ && samples_.empty())
        for (int i = 0; i < 100; ++i)
            append(PreviewSamples[i % 10]);

    ensureMetrics();
    const int lw = metrics_.w100 + 2;
    const int pl = lw + 14, pt = 4, pr = W - 4, pb = H - 4;
    const int PH = pb - pt;

    // 2. Background.
    fillRect(0, 0, W, H, rgbOf(background_));
    // 3. Axis labels.
    {
        QPainter p(&buffer_);
        drawLabels(p, lw, H);
    }
    // 4. Level bar with the newest sample.
    drawLevelBar(lw, H, PH);
    // 5. Plot rectangle.
    frameRect(pl, pt, pr, pb, rgbOf(border_), rgbOf(fill_));
    // 6. Fixed grid.
    drawGrid(pl, pt, pr, pb);
    // 7. Curve over its tinted area.
    drawCurve(pl, pt, pr, pb);
    // 8. Limit line and handle.
    if (showLimit_)
        drawLimit(W, pt, pb, pl, pr);
}

void TLGraph::PaintOn(QPainter& p) const {
    const QImage& img = backBuffer();
    p.drawImage(0, 0, img);
    // The buffer holds logical pixels, which a denser device shows as blocks: the labels, drawn
    // with an opaque background, are drawn again over their enlarged copies at the device's
    // density, so their letters stay sharp while the pixel work keeps its exact pixels.
    if (!img.isNull() && p.device() && p.device()->devicePixelRatioF() > 1) {
        p.save();
        drawLabels(p, metrics_.w100 + 2, img.height());
        p.restore();
    }
}

void TLGraph::drawLabels(QPainter& p, int lw, int H) const {
    const int fh = metrics_.fh;
    p.setFont(font());
    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(background_);
    const int right = lw - 2;
    const int top100 = 2, topMid = fh / 2 + H / 2, top0 = fh + H - 4;
    const int a = metrics_.ascent;
    p.drawText(right - metrics_.w100, top100 + a, QStringLiteral("100%"));
    if (scale_ == TScale::Square)
        p.drawText(right - metrics_.w25, topMid + a, QStringLiteral("25%"));
    else
        p.drawText(right - metrics_.w50, topMid + a, QStringLiteral("50%"));
    p.drawText(right - metrics_.w0, top0 + a, QStringLiteral("0%"));
}

void TLGraph::drawLevelBar(int lw, int H, int PH) {
    const int bl = lw + 2, bt = 4, br = lw + 12, bb = H - 4;
    frameRect(bl, bt, br, bb, rgbOf(border_), rgbOf(fill_));
    int c = 0;
    if (designing_)
        c = 65;
    else if (!samples_.empty())
        c = displayValue(samples_.back(), scale_);
    const int64_t reach = int64_t(PH - 5) * c / 100;
    const Rgb g = rgbOf(graph_);
    // Segments 3 pixels tall with 1-pixel gaps, growing upward; none beyond the top of the control.
    for (int64_t k = 0; 4 * k < reach; ++k) {
        int64_t top = bb - 4 - 4 * k;
        if (top + 2 < 0)
            break;
        fillRect(bl + 2, int(top), br - 2, int(top + 3), g);
    }
}

void TLGraph::drawGrid(int l, int t, int r, int b) {
    const int PW = r - l, PH = b - t;
    const Rgb c = rgbOf(grid_);
    for (int m = 1; m < PH; m += 8)
        fillRect(l + 1, t + m, r - 2, t + m + 1, c);
    for (int m = 1; m < PW - 1; m += 8)
        fillRect(l + m, t + 1, l + m + 1, b - 2, c);
}

void TLGraph::drawCurve(int l, int t, int r, int b) {
    const int PW = r - l, PH = b - t;
    const Rgb g = rgbOf(graph_);
    const uint8_t gc[3] = {g.r, g.g, g.b};
    for (int ch = 0; ch < 3; ++ch) {
        int t3 = gc[ch] / 3 + 85;
        for (int old = 0; old < 256; ++old)
            tint_[ch][old] = uint8_t(std::min(255, old / 3 + t3));
    }

    const int64_t n = int64_t(samples_.size());
    auto heightOf = [&](int64_t i) -> int64_t {
        int v = i >= 0 && i < n ? displayValue(samples_[size_t(i)], scale_) : 0;
        return int64_t(PH - 3) * v / 100;
    };
    const int64_t baseX = l + 1, baseY = b - 2;

    if (duration_ == 1) {
        // A single position is drawn as a level across the whole plot.
        int64_t y = baseY - heightOf(n - 1);
        int64_t x2 = baseX + (PW - 2);
        tintBelow(baseX, y, x2, y, l, t, r, b);
        drawLine(baseX, y, x2, y, g);
        return;
    }
    int64_t px = baseX, py = baseY - heightOf(n - duration_);
    for (int j = 1; j < duration_; ++j) {
        int64_t x = baseX + int64_t(PW - 2) * j / (duration_ - 1);
        int64_t y = baseY - heightOf(n - duration_ + j);
        tintBelow(px, py, x, y, l, t, r, b);
        drawLine(px, py, x, y, g);
        px = x, py = y;
    }
}

// Tints the plot's pixels strictly below the segment, column by column, keeping a third of what
// lies beneath.
void TLGraph::tintBelow(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int l, int t, int r, int b) {
    const int64_t from = std::max<int64_t>(x1, l + 1), to = std::min<int64_t>(x2 - 1, r - 2);
    const int lastRow = b - 2;
    for (int64_t x = from; x <= to; ++x) {
        int64_t yl = (x - x1) * (y2 - y1) / (x2 - x1) + y1;
        int64_t firstRow = std::max<int64_t>(t, yl + 1);
        for (int64_t row = firstRow; row <= lastRow; ++row) {
            uint8_t* p = rows_[size_t(row)] + 3 * x;
            p[0] = tint_[0][p[0]];
            p[1] = tint_[1][p[1]];
            p[2] = tint_[2][p[2]];
        }
    }
}

void TLGraph::drawLimit(int W, int t, int b, int l, int r) {
    const int PH = b - t;
    const int hL = (PH - 3) * displayValue(limit_, scale_) / 100;
    const int ly = b - hL - 5;
    const Rgb lc = rgbOf(limitColor_);
    fillRect(W - 9, ly - 1, W - 1, ly + 7, {255, 255, 255});
    fillRect(W - 8, ly, W, ly + 8, {0, 0, 0});
    fillRect(W - 8, ly, W - 1, ly + 7, lc);
    fillRect(l, ly + 3, r - 6, ly + 4, lc);
}
