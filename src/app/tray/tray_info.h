#pragma once
#include <QWidget>

class QPlainTextEdit;

// The small always-on-top window with the tray's figures as text. It is never smaller than its
// design size and grows with its text, so no figure is cut; it keeps its bottom right corner
// where it was placed, as a window at the tray's corner of the screen should.
class TTrayInfo : public QWidget {
    Q_OBJECT
public:
    explicit TTrayInfo(QWidget* parent = nullptr);
    QPlainTextEdit* out = nullptr;

    static constexpr int DesignWidth = 153, DesignHeight = 83;

    // The tray's figures as lines. While the window is hidden they are only kept: laying text
    // out for nobody would cost a refresh most of its work; they are shown when the window is.
    void setLines(const QString& text);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void fitToText();
    void showLines();
    QString lines_;
    bool linesShown_ = true;
};
