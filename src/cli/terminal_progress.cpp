#include "cli/terminal_progress.h"

#include "cli/terminal_args.h"
#include "platform/termination_signals.h"
#include "text/translated_text.h"

void TerminalProgress::status(const std::string& suffix) {
    open_ = false;
    line(translatedText("Operations", "Status") + suffix);
}

void TerminalProgress::stepDone() {
    // Step texts that wait for a figure end in a blank ("Releasing All Pages "): not on a terminal.
    std::string text = running_;
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    line(text);
    open_ = false;
}

bool TerminalProgress::cancelled() {
    return terminationRequested();
}

void TerminalProgress::results(const ResultLines& lines) {
    if (open_)
        stepDone();
    line(translatedText("Operations", "Results"));
    for (const ResultLine& l : lines)
        line(l.text);
}

void TerminalProgress::line(const std::string& text) {
    ok_ = writeLine(out_, text) && ok_;
}
