#pragma once
#include <QImage>
#include <QWidget>

#include "controls/design_fonts.h"

class QPainter;

// A flat text link with a one-colour icon, drawn straight onto its parent (it has no background
// of its own). Under the pointer caption and icon take FontPoint's font and colour. A press of
// the left button fires OnClick.
class TLinkBtn : public QWidget {
    Q_OBJECT
public:
    // The caption starts as the control's name, as it does when the control is first placed.
    explicit TLinkBtn(QWidget* owner = nullptr, const QString& name = QString());
    ~TLinkBtn() override;

    const ColoredFont& Font() const { return font_; }
    // Also copies the font into FontPoint.
    void setFont(const ColoredFont& f);
    const ColoredFont& FontPoint() const { return fontPoint_; }
    void setFontPoint(const ColoredFont& f);
    const QString& Caption() const { return caption_; }
    void setCaption(const QString& c);
    // The icon mask: its opaque black pixels are drawn in the caption's colour, all others are
    // left out. Stored as 32 bits per pixel. A picture with a device pixel ratio above 1 is a
    // high-density mask: its size in logical pixels is its pixel size divided by that ratio.
    const QImage& Glyph() const { return glyph_; }
    void setGlyph(const QImage& g);
    int IconX() const { return iconX_; }
    void setIconX(int x);
    int IconY() const { return iconY_; }
    void setIconY(int y);

    bool hovered() const { return hovered_; }
    // Pointer enters and leaves, and a press of a mouse button.
    void MouseEnter();
    void MouseLeave();
    void MyMouseDown(Qt::MouseButton button);
    // A press from the keyboard or assistive technology.
    void click();

    // Draws icon and caption with a painter whose origin is the control's top-left corner.
    void PaintOn(QPainter& p) const;

signals:
    void OnClick(TLinkBtn* Sender);

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    ColoredFont font_;
    ColoredFont fontPoint_;
    QString caption_;
    QImage glyph_;
    int iconX_ = 0, iconY_ = 0;
    bool hovered_ = false;
};
