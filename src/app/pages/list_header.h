#pragma once
#include <QLabel>
#include <QStringList>
#include <initializer_list>
#include <vector>

// One caption of a list's header panel: its text (translated in the "Columns" context) and where
// its first letter stands in the panel, in pixels (a fraction too: the captions stand where the
// program has always shown them).
struct HeaderColumn {
    const char* caption;
    qreal x;
};

// Where a panel's first caption starts: two blanks in from the frame and the label's own indent.
constexpr qreal FirstCaptionX = 10.09375;

// A list's header panel: a raised strip of the list's width standing for the list's hidden
// header, with each column's caption in the user's language at the column's own place, so a
// longer translation never pushes the next caption along. Its text, for screen readers, is the
// captions in a row, led by blanks.
class TListHeader : public QLabel {
    Q_OBJECT
public:
    TListHeader(QWidget* page, const char* name, int width, std::initializer_list<HeaderColumn> columns);

    int captionCount() const { return int(columns_.size()); }
    QString caption(int i) const { return columns_[size_t(i)].text; }
    // The room caption i has: from its place to the next caption's (less a gap), or to the
    // panel's inner edge.
    QRectF captionRoom(int i) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    struct Column {
        QString text;
        qreal x;
    };
    std::vector<Column> columns_;
};

// The captions in the user's language, for a list's own (hidden) header, which screen readers
// read out as the columns' names.
QStringList columnCaptions(std::initializer_list<const char*> captions);
