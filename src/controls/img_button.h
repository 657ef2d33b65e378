#pragma once
#include <QImage>
#include <QWidget>

#include "controls/design_fonts.h"

class QPainter;

// A push button drawn from a picture: the face's left 8 columns are the left cap, the same
// columns mirrored the right cap, and the face's column x = 7 is stretched between them, so one
// picture serves any width. Glyph2 is the face while the left button is held. The click fires on
// the press, so a long handler runs while the button shows its pressed face.
class TImgButton : public QWidget {
    Q_OBJECT
public:
    // The caption starts as the control's name, as it does when the control is first placed.
    explicit TImgButton(QWidget* owner = nullptr, const QString& name = QString());
    ~TImgButton() override;

    const ColoredFont& Font() const { return font_; }
    // Also copies the font into FontPoint.
    void setFont(const ColoredFont& f);
    const ColoredFont& FontPoint() const { return fontPoint_; }
    void setFontPoint(const ColoredFont& f);
    // Setting the face also gives the button the face's height (in logical pixels).
    const QImage& Glyph1() const { return glyph1_; }
    void setGlyph1(const QImage& g);
    const QImage& Glyph2() const { return glyph2_; }
    void setGlyph2(const QImage& g);
    const QString& Caption() const { return caption_; }
    void setCaption(const QString& c);

    bool hovered() const { return hovered_; }
    bool pressed() const { return pressed_; }
    void MouseEnter();
    void MouseLeave();
    void MyMouseDown(Qt::MouseButton button);
    void MyMouseUp(Qt::MouseButton button);
    // A press from the keyboard or assistive technology: the pressed face is shown while the
    // handler runs, as for a click of the mouse.
    void click();

    // Draws face and caption with a painter whose origin is the control's top-left corner.
    void PaintOn(QPainter& p) const;

signals:
    void OnClick(TImgButton* Sender);

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    ColoredFont font_;
    ColoredFont fontPoint_;
    QImage glyph1_, glyph2_;
    QString caption_;
    bool hovered_ = false;
    bool pressed_ = false;
};
