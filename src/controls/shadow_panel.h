#pragma once
#include <QColor>
#include <QImage>
#include <QWidget>

// A container with a coloured border ring and a soft shadow along its right and bottom edges, as
// if lit from the upper left. Children belong in the client area (inside the border, clear of the
// shadow): the panel's contents margins say where it is, so a layout on the panel, or
// AlignClient, keeps them there.
//
// Every setter renders into a 24-bit back buffer at the screen's device pixel ratio; each paint
// renders again (the parent's colour may have changed) and copies it to the screen.
class TShadowPanel : public QWidget {
    Q_OBJECT
public:
    explicit TShadowPanel(QWidget* owner = nullptr);
    ~TShadowPanel() override;

    QColor Color() const { return color_; }
    void setColor(const QColor& c);
    QColor BorderColor() const { return border_; }
    void setBorderColor(const QColor& c);
    // The three sizes are clamped to 0..255.
    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int w);
    int ShadowStrength() const { return shadowStrength_; }
    void setShadowStrength(int s);
    int ShadowWidth() const { return shadowWidth_; }
    void setShadowWidth(int w);

    // The area children may fill: inside the border ring and clear of the shadow band.
    QRect AdjustClientRect() const;
    // Makes a child fill the client area (a layout without margins of its own).
    void AlignClient(QWidget* child);

    // The colour the panel stands on: its parent's (a TShadowPanel's Color, else the parent's
    // background colour); white without a parent.
    QColor parentColor() const;

    void Paint();
    void renderBuffer(qreal dpr);
    const QImage& backBuffer() const { return buffer_; }

    // How much a pixel of the shadow band is darkened (0..255), for a box of R x B pixels.
    static float shadowAt(int x, int y, int R, int B, int strength, int shadowWidth);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void updateMargins();

    QColor color_;
    QColor border_{255, 255, 255};
    int borderWidth_ = 0;
    int shadowStrength_ = 100;
    int shadowWidth_ = 5;
    QImage buffer_;
};
