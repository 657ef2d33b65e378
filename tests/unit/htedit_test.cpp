/*
 * Writes text runs into a THTEdit, sends it mouse events and checks the resulting text, character
 * formats, link boxes and cursor shape. Google Test builds a new fixture for each test, so each
 * one starts with an empty view of fixed size that already uses the dialog fonts. Presses are
 * observed through OnLinkClick, which adds the link's key to clicked, and moves through the cursor
 * of the viewport.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

#include "controls/htedit.h"

namespace {

struct HTEditTest : ::testing::Test {
    HTEditTest() {
        view.setFixedSize(332, 172);
        view.useDialogFonts();
        view.OnLinkClick = [this](const QString& key) { clicked.push_back(key); };
    }
    void press(int x, int y) { send(QEvent::MouseButtonPress, x, y); }
    void move(int x, int y) { send(QEvent::MouseMove, x, y); }
    // Coordinates are relative to the viewport, as the link boxes are. sendEvent delivers before
    // it returns, so a test can check the effect on its next line. A move carries no button.
    void send(QEvent::Type type, int x, int y) {
        QPointF at(x, y);
        QMouseEvent e(type, at, view.viewport()->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &e);
    }
    // QTextCursor::charFormat describes the character before the cursor, so the cursor first steps
    // over one character. The line must exist and must not be empty.
    QTextCharFormat formatOfLine(int line) {
        QTextCursor c(view.document()->findBlockByNumber(line));
        c.movePosition(QTextCursor::NextCharacter);
        return c.charFormat();
    }
    Qt::CursorShape cursor() { return view.viewport()->cursor().shape(); }

    THTEdit view;
    std::vector<QString> clicked;
};

TEST_F(HTEditTest, WritesEachRunInItsPresetFontAndIgnoresOtherIndexes) {
    // Font i lands on line i - 1. The break after the sixth run starts no seventh line, hence the
    // count of 6 below.
    for (int i = 1; i <= 6; ++i) {
        view.Write(QString("font %1").arg(i), i);
        view.Break(0);
    }
    // 7 and 0 lie just outside the valid indexes 1 to 6, so neither run may add text or a line.
    view.Write("seven", 7);
    view.Write("zero", 0);
    ASSERT_EQ(view.lineCount(), 6);
    EXPECT_EQ(view.toPlainText().count("seven") + view.toPlainText().count("zero"), 0);

    struct Expect {
        int px;
        bool bold, italic, underline;
        QColor color;
    };
    const QColor text = view.palette().color(QPalette::Text);
    // Row i belongs to font i + 1. The text colour comes from the view's palette because it
    // depends on the platform's theme.
    const Expect expect[6] = {{13, true, false, false, QColor(128, 0, 0)},
                              {13, true, false, false, text},
                              {13, false, false, false, text},
                              {13, false, true, false, QColor(112, 112, 112)},
                              {13, true, false, true, QColor(0, 0, 255)},
                              {5, false, false, false, text}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        QTextCharFormat f = formatOfLine(i);
        EXPECT_EQ(f.font().pixelSize(), expect[i].px);
        EXPECT_EQ(f.font().bold(), expect[i].bold);
        EXPECT_EQ(f.font().italic(), expect[i].italic);
        EXPECT_EQ(f.font().underline(), expect[i].underline);
        EXPECT_EQ(f.foreground().color(), expect[i].color);
        EXPECT_TRUE(f.font().families().contains("Liberation Sans"));
    }
    EXPECT_TRUE(view.links().empty());

    // The overview's heading is larger; F(7) does not exist and assigning nothing changes nothing.
    view.useOverviewFonts();
    EXPECT_EQ(view.F(1)->font.pixelSize(), 16);
    EXPECT_EQ(view.F(7), nullptr);
    view.setF(2, nullptr);
    EXPECT_TRUE(view.F(2)->font.bold());
}

TEST_F(HTEditTest, ALinkAnswersInsideItsBoxButNotOnItsEdgesAndShowsTheHand) {
    view.Write("Recommended: ", 3);
    view.Write("Optimize", 5, "opt inet");
    ASSERT_EQ(view.links().size(), 1u);
    const THTEdit::Link l = view.links()[0];
    EXPECT_EQ(l.key, "opt inet");
    EXPECT_GT(l.right - l.left, 30);
    EXPECT_EQ(l.bottom - l.top, 13);

    const int cx = (l.left + l.right) / 2, cy = (l.top + l.bottom) / 2;
    move(cx, cy);
    EXPECT_EQ(cursor(), Qt::PointingHandCursor);
    move(l.left - 20, cy); // over the plain text before it
    EXPECT_EQ(cursor(), Qt::ArrowCursor);

    // The left and top edges do not count as inside. The first point that does is one pixel in on
    // both axes, so only the last two presses reach clicked.
    press(l.left, cy);
    press(cx, l.top);
    EXPECT_TRUE(clicked.empty());
    press(l.left + 1, l.top + 1);
    press(cx, cy);
    EXPECT_EQ(clicked, (std::vector<QString>{"opt inet", "opt inet"}));
}

TEST_F(HTEditTest, ClearKeepsLinksSoTheFirstWrittenWinsWhereBoxesOverlapAndResetForgetsThem) {
    view.Write("first", 5, "one");
    // Clear removes the text but not the link, so the second run is laid out in the same place and
    // its centre lies in both boxes. FindLink then answers with the older key.
    view.Clear();
    view.Write("first", 5, "two");
    ASSERT_EQ(view.links().size(), 2u);
    const THTEdit::Link l = view.links()[1];
    const int cx = (l.left + l.right) / 2, cy = (l.top + l.bottom) / 2;
    EXPECT_EQ(view.FindLink(cx, cy), "one");

    view.Reset();
    EXPECT_TRUE(view.links().empty());
    EXPECT_EQ(view.lineCount(), 0);
    // The old centre is tried again to show that no box is left behind after Reset.
    move(cx, cy);
    EXPECT_EQ(cursor(), Qt::ArrowCursor);
    press(cx, cy);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(HTEditTest, LinesEndAtLineEndsAndATrailingLineEndStartsNoLine) {
    EXPECT_EQ(view.lineCount(), 0);
    view.Write("a", 3);
    EXPECT_EQ(view.lineCount(), 1);
    view.Break(0);
    EXPECT_EQ(view.lineCount(), 1);
    view.Break(0);
    view.Write("b", 3);
    // Two breaks after a line leave one empty line before the next run.
    ASSERT_EQ(view.lineCount(), 3);
    EXPECT_EQ(view.line(0), "a");
    EXPECT_EQ(view.line(1), "");
    EXPECT_EQ(view.line(2), "b");

    // A gap break: a spaced line and an empty one.
    view.Reset();
    view.Write("a", 3);
    view.Break(4);
    view.Write("b", 3);
    EXPECT_EQ(view.toPlainText(), "a \n\nb");

    // Replacing keeps the line's own font; deleting the last line takes the line end before it.
    view.Reset();
    view.Write("Status", 1);
    view.Break(0);
    view.Write("Working ", 2);
    // Line numbers start at 0, so this is the "Working " line, written in bold font 2.
    view.setLine(1, "Working 45%");
    EXPECT_EQ(view.line(1), "Working 45%");
    EXPECT_TRUE(formatOfLine(1).font().bold());
    view.deleteLine(1);
    EXPECT_EQ(view.toPlainText(), "Status");
    // Numbers outside the existing lines, too high or negative, leave the text as it is.
    view.setLine(5, "nowhere");
    view.deleteLine(-1);
    EXPECT_EQ(view.toPlainText(), "Status");
}

} // namespace
