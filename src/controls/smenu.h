#pragma once
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "controls/design_fonts.h"
#include "controls/image_list.h"

// The program's vertical page menu: one row of ItemHeight pixels per item, each with an optional
// icon and a caption; a dotted frame above and below the row under the pointer and a filled bar
// behind the chosen item. A press on another item chooses it and fires OnClick.
//
// Every setter renders the whole control at once into a 24-bit back buffer (at the screen's
// device pixel ratio); the screen copy follows on the next paint event. An ItemHeight of 0 means
// there are no rows: the menu shows only its background and ignores the mouse.
class TSMenu : public QWidget {
    Q_OBJECT
public:
    explicit TSMenu(QWidget* owner = nullptr);
    ~TSMenu() override;

    // Referenced, not owned: icon i is drawn on item i while the list has more than i pictures.
    TImageList* Icons() const { return icons_; }
    void setIcons(TImageList* list);
    const ColoredFont& Font() const { return font_; }
    void setFont(const ColoredFont& f);
    const QStringList& MenuItems() const { return items_; }
    void setMenuItems(const QStringList& items);
    QColor Color() const { return color_; }
    void setColor(const QColor& c);
    QColor SelectedColor() const { return selected_; }
    void setSelectedColor(const QColor& c);
    // Clamped to 0..255.
    int ItemHeight() const { return itemHeight_; }
    void setItemHeight(int h);
    // Clamped to -1..255 (-1 = none). Setting it from code never fires OnClick.
    int ItemIndex() const { return itemIndex_; }
    void setItemIndex(int i);

    // The mouse as the menu sees it, at a pixel row of the control.
    void MyMouseMove(int y);
    void MyMouseDown(int y);
    void MouseLeave();
    // Chooses item i (0-based) as a press on its row does: nothing for the chosen item or a row
    // without an item, else the choice changes and OnClick fires. Keys and assistive technology
    // press items through it.
    void chooseItem(int i);

    // Renders the control into the back buffer at the widget's pixel ratio and schedules the copy.
    void Paint();
    // Renders into the back buffer at a given device pixel ratio (tests and Paint).
    void renderBuffer(qreal dpr);
    const QImage& backBuffer() const { return buffer_; }
    // The row under the pointer, 1-based; 0 = none.
    int hoverRow() const { return hoverRow_; }

signals:
    void OnClick(TSMenu* Sender);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    // Up and Down (Home, End) move the dotted frame, which is the keyboard's cursor while the
    // menu has the focus; Enter or Space opens that row's page.
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    // Tells assistive technology the row the keyboard is on, as a list tells its current item,
    // so a screen reader names the page, not only the menu.
    void announceKeyboardRow();

    QPointer<TImageList> icons_;
    ColoredFont font_;
    QStringList items_;
    QColor color_;
    QColor selected_{128, 128, 128};
    int itemHeight_ = 32;
    int itemIndex_ = -1;
    int hoverRow_ = 0;
    QImage buffer_;
};
