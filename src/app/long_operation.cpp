#include "app/long_operation.h"

#include "controls/img_button.h"
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <exception>

#include "app/main_form.h"
#include "app/ui_support.h"
#include "app/windows/status_form.h"
#include "controls/htedit.h"
#include "platform/platform.h"

namespace {

enum Font { Heading = 1, Running = 2, Plain = 3 };

// The report as the dialog shows it: "Status" and "Results" as headings, the running step in
// bold, finished steps and results in plain text.
class DialogReport : public ProgressReport {
public:
    DialogReport(TMainForm& form, TStatusForm& d) : form_(form), d_(d) {}

    void status(const std::string& suffix) override {
        THTEdit& v = *d_.info;
        v.Reset();
        v.Write(QCoreApplication::translate("Operations", "Status"), Heading);
        if (!suffix.empty())
            v.Write(QString::fromStdString(suffix), Heading);
    }
    void beginStep(const std::string& text) override {
        d_.info->Break(0);
        d_.info->Write(QString::fromStdString(text), Running);
    }
    void progress(const std::string& text) override {
        d_.info->setLine(d_.info->lineCount() - 1, QString::fromStdString(text));
    }
    // The finished step is written again in plain text below itself, and the bold line goes.
    void stepDone() override {
        THTEdit& v = *d_.info;
        v.Break(0);
        QString last = v.line(v.lineCount() - 1);
        v.Write(last, Plain);
        v.deleteLine(v.lineCount() - 2);
    }
    void letMessagesRun() override { letPendingMessagesRun(); }
    // The end of the program (Exit, a signal, the session's end) stops the run as Cancel does.
    bool cancelled() override { return d_.cancel_requested || form_.isClosing(); }

    void results(const ResultLines& lines) {
        THTEdit& v = *d_.info;
        v.Break(0);
        v.Write(QCoreApplication::translate("Operations", "Results"), Heading);
        for (const ResultLine& l : lines) {
            v.Break(0);
            v.Write(QString::fromStdString(l.text), l.font);
        }
    }

private:
    TMainForm& form_;
    TStatusForm& d_;
};

// The dialog stays up about 3 seconds with "Close", or until the button is pressed or the
// program ends.
void closingWait(TMainForm& form, TStatusForm& d) {
    Clock& clock = *platform().clock;
    for (int k = 0;; ++k) {
        letPendingMessagesRun();
        if (k > 299 || d.cancel_requested || form.isClosing())
            break;
        clock.Sleep(10);
    }
}

// An operation that failed half-way leaves the program as a finished one would.
void abandon(TMainForm& form, bool& busy, const LongOperation& op, bool cycleStopped) {
    if (!op.quiet)
        form.StatusForm->hide();
    if (cycleStopped)
        form.UpdateTimer->start();
    busy = false;
}

} // namespace

// Marks the form's dialog as taken for the life of one run, however the run ends.
class LongOperationMark {
public:
    explicit LongOperationMark(TMainForm& form) : form_(form) { ++form_.operationsRunning_; }
    ~LongOperationMark() { --form_.operationsRunning_; }
    LongOperationMark(const LongOperationMark&) = delete;
    LongOperationMark& operator=(const LongOperationMark&) = delete;

private:
    TMainForm& form_;
};

bool runLongOperation(TMainForm& form, bool& busy, const LongOperation& op,
                      const std::function<ResultLines(ProgressReport&)>& body) {
    if (busy)
        return false;
    busy = true;
    LongOperationMark running(form);
    TStatusForm& d = *form.StatusForm;
    bool cycleStopped = false;
    try {
        if (op.quiet) {
            // Nobody can press Cancel on a hidden dialog, and the last shown dialog was almost
            // always ended with the same button as "Close", which sets the flag: kept, it would
            // end every automatic recovery after such a dialog before its first pass, and the
            // rule would never free anything. A quiet run therefore starts with the flag clear.
            d.cancel_requested = false;
        } else {
            form.UpdateTimer->stop();
            cycleStopped = true;
            d.show();
            d.raise();
        }
        d.cancel->setCaption(QCoreApplication::translate("TStatusForm", "Cancel"));
        // The title in the user's language (the operations mark theirs for the translations).
        const QString title = QCoreApplication::translate("Operations", op.title.c_str());
        d.title->setText(title);
        // Named after the operation in task bars and window lists too.
        d.setWindowTitle(title);
        letPendingMessagesRun();

        DialogReport report(form, d);
        ResultLines lines = body(report);
        if (!op.resultsOnlyWhenAny || !lines.empty()) {
            report.results(lines);
            d.cancel->setCaption(QCoreApplication::translate("TStatusForm", "Close"));
        }
        closingWait(form, d);

        if (!op.quiet)
            d.hide();
        letPendingMessagesRun();
        if (cycleStopped)
            form.UpdateTimer->start();
        busy = false;
    } catch (const std::exception& e) {
        abandon(form, busy, op, cycleStopped);
        showErrorMessage(e.what());
    } catch (...) {
        abandon(form, busy, op, cycleStopped);
        showErrorMessage(QCoreApplication::translate("Operations", "The operation failed.").toStdString());
    }
    return true;
}
