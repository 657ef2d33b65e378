#pragma once
#include <cstdio>

#include "progress/progress_report.h"

// A long operation's report as lines on a terminal: the "Status" heading, each step once it is
// finished (as its line last read), then "Results" and the result lines. A step that an error
// cut short is printed before "Results", as the dialog keeps its line. A termination signal
// (Ctrl+C) is the cancel.
class TerminalProgress : public ProgressReport {
public:
    explicit TerminalProgress(std::FILE* out) : out_(out) {}
    void status(const std::string& suffix) override;
    void beginStep(const std::string& text) override {
        running_ = text;
        open_ = true;
    }
    void progress(const std::string& text) override { running_ = text; }
    void stepDone() override;
    void letMessagesRun() override {}
    bool cancelled() override;
    void results(const ResultLines& lines);
    // False once a line could not be written.
    bool written() const { return ok_; }

private:
    void line(const std::string& text);
    std::FILE* out_;
    std::string running_;
    bool open_ = false; // a step begun and not yet printed
    bool ok_ = true;
};
