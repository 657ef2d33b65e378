#pragma once
#include <QWidget>

#include "controls/design_fonts.h"

class QPainter;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// A one-line caption in an anti-aliased font, drawn straight onto its parent.
class TAALabel : public QWidget {
    Q_OBJECT
public:
    // The caption starts as the control's name, as it does when the control is first placed.
    explicit TAALabel(QWidget* owner = nullptr, const QString& name = QString());
    ~TAALabel() override;

    const ColoredFont& Font() const { return font_; }
    void setFont(const ColoredFont& f);
    const QString& Caption() const { return caption_; }
    void setCaption(const QString& c);
    TAlignment Alignment() const { return alignment_; }
    void setAlignment(TAlignment a);

    // The font the caption is drawn in: Font's family, size and style, anti-aliased, never
    // struck out.
    QFont drawingFont() const;
    // Where the caption starts and the top of its text line, in the control.
    QPoint captionOrigin() const;
    // Draws the caption with a painter whose origin is the control's top-left corner.
    void PaintOn(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    ColoredFont font_;
    QString caption_;
    TAlignment alignment_ = taLeftJustify;
};
