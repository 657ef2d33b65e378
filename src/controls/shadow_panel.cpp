// The shadow panel: border ring, inside colour and the shadow band, all in its back buffer.
#include "controls/shadow_panel.h"

#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "controls/back_buffer.h"

// The colour starts as the palette's button colour. The opaque attribute stops Qt from erasing the
// widget first, which works because the buffer drawn in paintEvent covers every pixel.
TShadowPanel::TShadowPanel(QWidget* owner) : QWidget(owner), color_(palette().color(QPalette::Button)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The shadow has a width from the start, so its margins must be set before a layout or child
    // arrives.
    updateMargins();
}

TShadowPanel::~TShadowPanel() = default;

void TShadowPanel::setColor(const QColor& c) {
    color_ = c;
    Paint();
}

void TShadowPanel::setBorderColor(const QColor& c) {
    border_ = c;
    Paint();
}

void TShadowPanel::setBorderWidth(int w) {
    borderWidth_ = std::clamp(w, 0, 255);
    updateMargins();
    Paint();
}

void TShadowPanel::setShadowStrength(int s) {
    shadowStrength_ = std::clamp(s, 0, 255);
    Paint();
}

void TShadowPanel::setShadowWidth(int w) {
    shadowWidth_ = std::clamp(w, 0, 255);
    updateMargins();
    Paint();
}

// A QRect built from two points includes both corners, hence the extra 1. With width 100, border 2
// and shadow 5 it runs from x 2 to 92, which is 91 pixels.
QRect TShadowPanel::AdjustClientRect() const {
    int b = borderWidth_, s = shadowWidth_;
    return QRect(QPoint(b, b), QPoint(width() - s - b - 1, height() - s - b - 1));
}

void TShadowPanel::updateMargins() {
    setContentsMargins(borderWidth_, borderWidth_, shadowWidth_ + borderWidth_, shadowWidth_ + borderWidth_);
}

void TShadowPanel::AlignClient(QWidget* child) {
    auto* box = qobject_cast<QVBoxLayout*>(layout());
    if (!box) {
        box = new QVBoxLayout(this);
        // The panel's contents margins already inset the layout, so margins of its own would push
        // the child in twice.
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
    }
    box->addWidget(child);
}

QColor TShadowPanel::parentColor() const {
    QWidget* parent = parentWidget();
    if (!parent)
        return Qt::white;
    // A panel's Color is kept in its own field and never written to its palette, so it has to be
    // asked for directly.
    if (auto* panel = qobject_cast<TShadowPanel*>(parent))
        return panel->Color();
    return parent->palette().color(parent->backgroundRole());
}

// Each pixel of the box up to shadowWidth steps up and to the left adds strength / (distance
// squared + 1). With strength 100 and width 1 only the diagonal neighbour counts, giving 100 / 3,
// about 33.3. Row 0 and column 0 have no such neighbours, so the shadow fades out towards the top
// right and bottom left corners.
float TShadowPanel::shadowAt(int x, int y, int R, int B, int strength, int shadowWidth) {
    float s = 0;
    for (int i = -shadowWidth; i <= -1; ++i) {
        if (x + i > R || x + i < 0)
            continue;
        for (int j = -shadowWidth; j <= -1; ++j)
            if (y + j <= B && y + j >= 0)
                s += float(double(strength) * 1 / double(i * i + j * j + 1));
    }
    return std::clamp(s, 0.0f, 255.0f);
}

void TShadowPanel::Paint() {
    renderBuffer(devicePixelRatioF());
    update();
}

void TShadowPanel::renderBuffer(qreal dpr) {
    const int W = width(), H = height();
    if (!backBufferFits(buffer_, size(), dpr))
        buffer_ = makeBackBuffer(size(), dpr);
    if (buffer_.isNull())
        return;
    const int R = W - shadowWidth_, B = H - shadowWidth_;
    {
        // The painter lives only in this block, so it has finished with the buffer before darken
        // writes to the bytes directly.
        QPainter p(&buffer_);
        p.fillRect(QRect(0, 0, W, H), parentColor());
        // The whole box gets the border colour and the client area is filled over it, which leaves
        // the ring.
        p.fillRect(QRect(QPoint(0, 0), QPoint(R - 1, B - 1)), border_);
        p.fillRect(AdjustClientRect(), color_);
    }
    if (shadowWidth_ == 0 || shadowStrength_ == 0)
        return;
    // The band is worked out per logical pixel; on a dense screen each one covers a block.
    const int bw = buffer_.width(), bh = buffer_.height();
    auto darken = [&](int x, int y) {
        float s = shadowAt(x, y, R, B, shadowStrength_, shadowWidth_);
        if (s <= 0)
            return;
        // Neighbouring blocks share their floored edge, so no device pixel is darkened twice or
        // missed. At ratio 1.5, pixel 0 covers column 0 and pixel 1 covers columns 1 and 2.
        int x0 = int(std::floor(x * dpr)), x1 = std::min(bw, int(std::floor((x + 1) * dpr)));
        int y0 = int(std::floor(y * dpr)), y1 = std::min(bh, int(std::floor((y + 1) * dpr)));
        for (int yy = y0; yy < y1; ++yy) {
            uint8_t* row = buffer_.scanLine(yy);
            for (int xx = x0; xx < x1; ++xx)
                for (int c = 0; c < 3; ++c) {
                    // The same amount comes off all three bytes, so their channel order does not
                    // matter. The result stops at 0 and loses its fraction: 240 - 33.3 becomes
                    // 206.
                    float v = float(row[3 * xx + c]) - s;
                    row[3 * xx + c] = v <= 0 ? 0 : uint8_t(int(v));
                }
        }
    };
    // Rows below the box are darkened over their full width, the others only right of the box, so
    // the box itself keeps its colours.
    for (int y = 0; y < H; ++y) {
        if (y >= B) {
            for (int x = 0; x < W; ++x)
                darken(x, y);
        } else {
            for (int x = std::max(R, 0); x < W; ++x)
                darken(x, y);
        }
    }
}

void TShadowPanel::paintEvent(QPaintEvent*) {
    renderBuffer(devicePixelRatioF());
    QPainter p(this);
    p.drawImage(0, 0, buffer_);
}
