#pragma once
#include <QString>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextOption>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "controls/design_fonts.h"

// A read-only rich-text view filled by appending runs of text, each in one of six preset fonts;
// a run can be a link that reports its key when pressed. Reports, overviews and the steps of
// long operations are written with it.
class THTEdit : public QTextEdit {
    Q_OBJECT
public:
    // A link: the box its run had when it was written, in document coordinates (the client
    // coordinates it would have with the view scrolled to its top-left), so a view that scrolls
    // while or after the run is written still finds it where it is drawn.
    struct Link {
        int left = 0, top = 0, right = 0, bottom = 0;
        QString key;
        // The run's text in the document, kept in place as lines change; empty once its text
        // is gone. The keyboard moves through links by it.
        QTextCursor run = {};
        QString text = {};
        // Whether the link's text is still where it was written.
        bool inText() const { return run.hasSelection() && run.selectedText() == text; }
    };

    explicit THTEdit(QWidget* owner = nullptr);

    // The preset fonts F1 ... F6, created with default attributes on first use. An index outside
    // 1 ... 6 gives nullptr.
    ColoredFont* F(int index);
    // Copies font into preset index; nullptr is ignored.
    void setF(int index, const ColoredFont* font);
    // The preset roles of the two kinds of view: overview reports (a 16-pixel heading) and the
    // progress dialog (13-pixel heading).
    void useOverviewFonts();
    void useDialogFonts();

    // Appends text in font; a non-empty key makes the run a link. The end stays in view.
    void Write(const QString& text, const ColoredFont& font, const QString& key = {});
    // The same with preset font index 1 ... 6; any other index writes nothing.
    void Write(const QString& text, int fontIndex, const QString& key = {});
    // size <= 0 ends the line; size > 0 ends it and leaves an empty line about size points high.
    void Break(int size);
    // Removes all text and every link.
    void Reset();
    // Removes all text; the links stay where they were.
    void Clear();
    // The key of the first link, in order of writing, whose box holds the client point (x, y)
    // strictly inside, as the view is scrolled now; empty when none does.
    QString FindLink(int x, int y) const;
    // Left tab stops in points from the left of the text, for every line of the view.
    void setTabStops(const std::vector<double>& points);
    const std::vector<Link>& links() const { return links_; }

    // Line access. A line ends at a line end; a line end at the very end of the text starts no
    // further line, so "a" and "a" + line end are both one line and the empty view has none.
    int lineCount() const;
    QString line(int index) const;
    // Replaces the text of a line, keeping the font the line starts with.
    void setLine(int index, const QString& text);
    void deleteLine(int index);

    // The link the keyboard is on, -1 = none.
    int keyboardLink() const { return keyLink_; }

    // Fired when a mouse button is pressed on a link.
    std::function<void(const QString& key)> OnLinkClick;
    // Fired when a mouse button is released over the view.
    std::function<void()> OnMouseUp;

protected:
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // Tab and Shift+Tab move through the links that are still in the text (the link is shown
    // selected) before they move on to the next control; Enter or Space presses it.
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // How far the view is scrolled: client coordinates plus this are document coordinates.
    QPoint scrollOffset() const;
    std::array<std::optional<ColoredFont>, 6> fonts_;
    std::vector<Link> links_;
    QList<QTextOption::Tab> tabs_;
    int keyLink_ = -1; // the link the keyboard is on, -1 = none
    bool stepLink(bool next);
};
