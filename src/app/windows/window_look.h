#pragma once
#include <QColor>
#include <QImage>

#include "controls/design_fonts.h"

class TImageList;
class TImgButton;
class TLinkBtn;
class QObject;

// The main window's colours.
inline const QColor PanelColor(240, 240, 240);
inline const QColor PanelFrameColor(225, 225, 225);
// The side menu's white captions keep at least 4.5:1 on the menu (6.0:1) and on the open page's
// bar (4.6:1), which stays the lighter of the two; the page title is large text, 3.4:1 on its bar.
inline const QColor MenuColor(50, 100, 161);
inline const QColor MenuSelectedColor(60, 119, 184);
inline const QColor MenuBackColor(85, 141, 209);

// The fonts of the link and picture buttons: bold 11-pixel sans, blue under the pointer.
ColoredFont buttonFont();
ColoredFont buttonPointFont();

// The shared face pictures of every picture button (137 x 23 logical pixels, drawn at dpr so
// they stay sharp on dense screens): raised, and held down.
QImage buttonFace(bool pressed, qreal dpr = 2);
// Gives a picture button the shared faces and fonts, and a width that fits its caption.
void styleImgButton(TImgButton* b);

// The one-colour icon masks of the top menu and the frame's buttons (black = drawn).
enum class Glyph { Exit, Options, Update, Help, About, Close, Minimize, OnTopOff, OnTopOn };
QImage glyphMask(Glyph g, qreal dpr = 2);
// Gives a link button the window's fonts and a glyph.
void styleLinkBtn(TLinkBtn* b, Glyph g);

// The page menu's icons, white on the menu's blue, one per page in menu order.
TImageList* makePageIcons(QObject* owner);
// The logo at the right of the top bar.
QImage logoPicture(qreal dpr = 2);

class QRect;
class QWidget;
// A plain child widget filled with one colour.
QWidget* colouredBox(QWidget* parent, const QColor& colour, const QRect& r);
// The grey panel with its 1-pixel frame inside a framed window's margin (9 pixels left and right,
// 12 at the top and bottom). Made first, so controls made later on the window lie above it.
QWidget* addFramedPanel(QWidget* window);

// Makes a framed window written in the desktop's font (Options, About) big enough for its
// captions in that font: where a caption needs more room than the design gives it (a desktop
// font at 150 %), every control's place and the window grow by one factor, so the design's
// arrangement is kept; controls of a fixed size (picture buttons) keep their size. Where a control
// still reaches past the panel, the window widens and what sat at its right edge moves along.
void fitWindowToFont(QWidget* window);

class QLabel;
// The bold maroon title across the top of a small framed window.
QLabel* addWindowTitle(QWidget* window, const QString& text);
class QPoint;
class QSize;
// Where a window of the given size goes in a screen's free area: in its middle along each axis
// where it fits; where it is larger (a dense screen scaled up), at the area's left or top edge,
// so that its frame, top menu and close button stay reachable.
QPoint placeInArea(const QRect& area, const QSize& window);
// Places a window in its screen's free area by that rule.
void centreOnScreen(QWidget* window);
