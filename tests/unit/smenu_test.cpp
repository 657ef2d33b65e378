// The side menu: choosing items, hover frame, selected bar, captions and icons, on its back buffer.
#include <QCoreApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "controls/smenu.h"

namespace {

const QColor Back(64, 124, 196), Selected(121, 164, 211);
const QStringList Pages = {"Overview", "CPU",        "Memory", "Internet", "Disk",
                           "Startup",  "Anti-Crash", "Popup",  "Spyware",  "Security"};

std::unique_ptr<TSMenu> makeMenu(int w = 122, int h = 321) {
    auto m = std::make_unique<TSMenu>();
    m->resize(w, h);
    m->setFont({designFont("MS Sans Serif", -11, true), Qt::white});
    m->setColor(Back);
    m->setSelectedColor(Selected);
    m->setItemHeight(32);
    m->setMenuItems(Pages);
    return m;
}

QColor px(const TSMenu& m, int x, int y) {
    return m.backBuffer().pixelColor(x, y);
}

void mouse(TSMenu& m, QEvent::Type type, int y, Qt::MouseButton button = Qt::LeftButton) {
    QPointF at(5, y);
    Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent e(type, at, m.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(&m, &e);
}

// The menu drawn by hand at the positions the layout rules give.
QImage expected(const TSMenu& m, int selected, const TImageList* icons) {
    QImage img(m.size(), QImage::Format_RGB888);
    img.fill(Back);
    QPainter p(&img);
    const int IH = 32, W = m.width();
    if (selected >= 0)
        p.fillRect(0, selected * IH, W, IH, Selected);
    QFont f = m.Font().font;
    QFontMetrics fm(f);
    p.setFont(f);
    p.setPen(Qt::white);
    for (int i = 0; i < Pages.size(); ++i) {
        int x = W / 2 - fm.horizontalAdvance(Pages[i]) / 2;
        if (icons && icons->Count() > i) {
            p.drawImage(IH / 2 - icons->Width / 2, i * IH + IH / 2 - icons->Height / 2,
                        icons->images[size_t(i)]);
            x = IH;
        }
        p.drawText(x, -11 / 2 + i * IH + IH / 2 - 2 + fm.ascent(), Pages[i]);
    }
    return img;
}

TEST(SideMenu, PressesChooseOtherItemsOnlyAndFireOnClick) {
    auto m = makeMenu();
    std::vector<int> fired;
    QObject::connect(m.get(), &TSMenu::OnClick, [&](TSMenu* s) { fired.push_back(s->ItemIndex()); });
    struct Step {
        int y;
        Qt::MouseButton button;
        int index;     // afterwards
        size_t clicks; // fired so far
    } steps[] = {
        {40, Qt::LeftButton, 1, 1},  // item 1
        {40, Qt::LeftButton, 1, 1},  // the chosen item again: nothing
        {63, Qt::LeftButton, 1, 1},  // its last row: still item 1
        {64, Qt::RightButton, 2, 2}, // first row of item 2, with any button
        {319, Qt::LeftButton, 9, 3}, // last row of the last item
        {320, Qt::LeftButton, 9, 3}, // just below the last item: nothing
        {330, Qt::LeftButton, 9, 3}, {0, Qt::MiddleButton, 0, 4},
    };
    for (const Step& s : steps) {
        mouse(*m, QEvent::MouseButtonPress, s.y, s.button);
        EXPECT_EQ(m->ItemIndex(), s.index) << s.y;
        EXPECT_EQ(fired.size(), s.clicks) << s.y;
    }
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 9, 0}));
    // Choosing from code repaints but never fires.
    m->setItemIndex(5);
    EXPECT_EQ(fired.size(), 4u);
    EXPECT_EQ(px(*m, m->width() - 1, 5 * 32), Selected);
}

TEST(SideMenu, SettersClampToTheirRanges) {
    auto m = makeMenu();
    struct Case {
        int asked, stored;
    };
    for (Case c : {Case{300, 255}, Case{255, 255}, Case{-1, 0}, Case{0, 0}, Case{17, 17}}) {
        m->setItemHeight(c.asked);
        EXPECT_EQ(m->ItemHeight(), c.stored) << c.asked;
    }
    for (Case c : {Case{-5, -1}, Case{-1, -1}, Case{256, 255}, Case{3, 3}}) {
        m->setItemIndex(c.asked);
        EXPECT_EQ(m->ItemIndex(), c.stored) << c.asked;
    }
}

TEST(SideMenu, HoverFrameIsDottedAboveAndBelowTheItemUnderThePointer) {
    auto m = makeMenu();
    const int W = m->width();
    mouse(*m, QEvent::MouseMove, 40);
    EXPECT_EQ(m->hoverRow(), 2);
    for (int x = 0; x < W; ++x) {
        QColor want = x % 2 == 0 ? Selected : Back;
        ASSERT_EQ(px(*m, x, 32), want) << x;
        ASSERT_EQ(px(*m, x, 63), want) << x;
        ASSERT_EQ(px(*m, x, 31), Back) << x;
        ASSERT_EQ(px(*m, x, 64), Back) << x;
    }
    // Below the last item the row is kept but no frame is drawn.
    mouse(*m, QEvent::MouseMove, 330);
    EXPECT_EQ(m->hoverRow(), 11);
    EXPECT_EQ(m->backBuffer(), expected(*m, -1, nullptr).convertToFormat(m->backBuffer().format()));
    // The pointer leaving clears the row.
    mouse(*m, QEvent::MouseMove, 40);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m.get(), &leave);
    EXPECT_EQ(m->hoverRow(), 0);
    EXPECT_EQ(px(*m, 0, 32), Back);
}

TEST(SideMenu, CaptionsCentredOrBesideTheirIconsOverTheSelectedBar) {
    auto m = makeMenu();
    m->setItemIndex(3);
    EXPECT_EQ(m->backBuffer(), expected(*m, 3, nullptr));
    // A bar covers its whole row band.
    for (int y = 96; y < 128; ++y)
        ASSERT_EQ(px(*m, m->width() - 1, y), Selected) << y;
    EXPECT_EQ(px(*m, m->width() - 1, 95), Back);
    EXPECT_EQ(px(*m, m->width() - 1, 128), Back);

    // Three icons of 16 x 16: items 0..2 get theirs and a caption at x = 32, the rest are centred.
    TImageList icons(16, 16);
    for (QColor c : {QColor(250, 0, 0), QColor(0, 250, 0), QColor(250, 250, 0)}) {
        QImage img(16, 16, QImage::Format_RGB888);
        img.fill(c);
        icons.Add(img);
    }
    m->setIcons(&icons);
    EXPECT_EQ(m->backBuffer(), expected(*m, 3, &icons));
    EXPECT_EQ(px(*m, 8, 8), QColor(250, 0, 0));
    EXPECT_EQ(px(*m, 23, 32 + 23), QColor(0, 250, 0));
    EXPECT_EQ(px(*m, 24, 32 + 24), Back);
}

TEST(SideMenu, IconListRemovedWhileReferencedIsForgotten) {
    auto m = makeMenu();
    auto icons = std::make_unique<TImageList>(16, 16);
    QImage img(16, 16, QImage::Format_RGB888);
    img.fill(Qt::red);
    icons->Add(img);
    m->setIcons(icons.get());
    icons.reset();
    m->Paint();
    EXPECT_EQ(m->Icons(), nullptr);
    EXPECT_EQ(m->backBuffer(), expected(*m, -1, nullptr));
}

TEST(SideMenu, ZeroItemHeightShowsOnlyTheBackgroundAndIgnoresTheMouse) {
    auto m = makeMenu();
    m->setItemIndex(2);
    int clicks = 0;
    QObject::connect(m.get(), &TSMenu::OnClick, [&] { ++clicks; });
    m->setItemHeight(0);
    mouse(*m, QEvent::MouseMove, 40);
    mouse(*m, QEvent::MouseButtonPress, 40);
    mouse(*m, QEvent::MouseButtonPress, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(m->hoverRow(), 0);
    EXPECT_EQ(m->ItemIndex(), 2);
    QImage plain(m->size(), QImage::Format_RGB888);
    plain.fill(Back);
    EXPECT_EQ(m->backBuffer(), plain);
}

TEST(SideMenu, HandlerThatLetsAnotherPressInSeesTheNewestChoice) {
    auto m = makeMenu();
    std::vector<int> seen;
    bool nested = false;
    QObject::connect(m.get(), &TSMenu::OnClick, [&](TSMenu* s) {
        seen.push_back(s->ItemIndex());
        if (!nested) {
            // A press queued while the page switch lets pending messages run.
            nested = true;
            mouse(*s, QEvent::MouseButtonPress, 4 * 32 + 1);
            seen.push_back(s->ItemIndex());
        }
    });
    mouse(*m, QEvent::MouseButtonPress, 40);
    EXPECT_EQ(seen, (std::vector<int>{1, 4, 4}));
    EXPECT_EQ(m->ItemIndex(), 4);
    EXPECT_EQ(m->backBuffer(), expected(*m, 4, nullptr));
}

TEST(SideMenu, DenseScreenBufferHasDevicePixelsAndLogicalLayout) {
    auto m = makeMenu();
    mouse(*m, QEvent::MouseMove, 40);
    m->renderBuffer(2.0);
    const QImage& img = m->backBuffer();
    EXPECT_EQ(img.size(), QSize(2 * m->width(), 2 * m->height()));
    EXPECT_EQ(img.devicePixelRatio(), 2.0);
    // A dot of the hover frame covers one logical pixel: a 2 x 2 block.
    for (QPoint d : {QPoint(4, 64), QPoint(5, 64), QPoint(4, 65), QPoint(5, 65)})
        EXPECT_EQ(img.pixelColor(d), Selected) << d.x() << "," << d.y();
    EXPECT_EQ(img.pixelColor(6, 64), Back);
    EXPECT_EQ(img.pixelColor(4, 2 * 63 + 1), Selected);
    // The captions are drawn at device resolution: some 2 x 2 block in the first item's text is
    // not uniform, which an enlarged 1x picture could never show.
    bool finer = false;
    for (int y = 2 * 6; y < 2 * 26 && !finer; y += 2)
        for (int x = 0; x < img.width() - 1 && !finer; x += 2) {
            QColor a = img.pixelColor(x, y);
            finer = a != img.pixelColor(x + 1, y) || a != img.pixelColor(x, y + 1) ||
                    a != img.pixelColor(x + 1, y + 1);
        }
    EXPECT_TRUE(finer);
}

} // namespace
