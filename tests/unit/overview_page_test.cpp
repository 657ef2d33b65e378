// The Overview page: the report composed from the pages' choices, its links and the caret.
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <cstdio>
#include <fstream>

#include "app/pages/overview_page.h"
#include "app/pages/page_table.h"
#include "controls/aa_label.h"
#include "controls/htedit.h"
#include "optimizers/optimizer.h"
#include "support/main_form_fixture.h"

namespace {

class OverviewPage : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        view = form->page<TOverviewPage>().system_info;
        // The three-action case: memory under half used, LAN with the browser optimised, the
        // page file alarm and automatic recovery off, no startup log.
        setMemoryLoad(45);
        setPageLoad(20);
        auto& inet = form->page<TInternetPage>();
        inet.con_type->setCurrentIndex(2);
        inet.con_speed->setText("100");
        inet.con_speed_unit->setCurrentIndex(1);
        std::ofstream(file(BrowserOptimizer.markerFile)) << "";
        inet.showOptimizerCaptions();
        form->page<TMemoryPage>().alert_page->setChecked(false);
        form->page<TMemoryPage>().free_ram_auto->setChecked(false);
        form->page<TAntiCrashPage>().quick_keys->setChecked(true);
        form->page<TSecurityPage>().det_sec->setChecked(true);
    }
    std::vector<QString> linkKeys() const {
        std::vector<QString> keys;
        for (const THTEdit::Link& l : view->links())
            keys.push_back(l.key);
        return keys;
    }
    // A left press and release at the client point where link key is drawn now.
    void clickLink(const QString& key) {
        for (const THTEdit::Link& l : view->links()) {
            if (l.key != key)
                continue;
            QPoint at((l.left + l.right) / 2 - view->horizontalScrollBar()->value(),
                      (l.top + l.bottom) / 2 - view->verticalScrollBar()->value());
            mouse(QEvent::MouseButtonPress, at);
            mouse(QEvent::MouseButtonRelease, at);
            return;
        }
        ADD_FAILURE() << "no link " << key.toStdString();
    }
    void mouse(QEvent::Type type, QPoint at) {
        QMouseEvent e(type, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &e);
    }

    THTEdit* view = nullptr;
};

TEST_F(OverviewPage, ChoosingThePageComposesTheReportFromThePagesChoices) {
    form->show();
    form->PageMenu->setItemIndex(0);
    form->PageMenuClick();
    EXPECT_EQ(linkKeys(), (std::vector<QString>{"alert page", "ram limit", "opt startup"}));
    const QString text = view->toPlainText();
    EXPECT_TRUE(text.contains("Internet Connection:\tLAN/Fiber 100 Mbps")) << text.toStdString();
    EXPECT_TRUE(text.contains("Physical Memory:\t96 MB (Used: 45%)")) << text.toStdString();
    EXPECT_EQ(view->textCursor().position(), 0);

    // A startup log, an empty speed: the startup action goes and the detection link comes.
    QFile log(QString::fromStdString(file("startup_log.txt")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    form->page<TInternetPage>().con_speed->clear();
    form->page<TOverviewPage>().ShowSystemOverview();
    EXPECT_EQ(linkKeys(), (std::vector<QString>{"speed test", "alert page", "ram limit"}));
    form->hide();
}

// The optimizers' buttons in another language, their captions naming neither state in English:
// the recommendations follow what the optimizers have done, not what their buttons say.
TEST_F(OverviewPage, TranslatedOptimizerCaptionsLeaveTheRecommendationsAlone) {
    auto& inet = form->page<TInternetPage>();
    const struct {
        bool browserOptimized;
        const char* internetCaption;
        const char* browserCaption;
        std::vector<QString> keys;
    } cases[] = {
        {true,
         "Internet-Einstellungen optimieren",
         "Browser-Einstellungen wiederherstellen",
         {"alert page", "ram limit", "opt startup"}},
        {true,
         "Internet-Einstellungen optimieren",
         "Optimize Browser Settings",
         {"alert page", "ram limit", "opt startup"}},
        {false,
         "Internet-Einstellungen optimieren",
         "Browser-Einstellungen optimieren",
         {"opt http", "alert page", "ram limit"}},
        {false,
         "Restore Internet Settings",
         "Restore Browser Settings",
         {"opt http", "alert page", "ram limit"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.browserCaption);
        if (c.browserOptimized)
            std::ofstream(file(BrowserOptimizer.markerFile)) << "";
        else
            std::remove(file(BrowserOptimizer.markerFile).c_str());
        inet.opt_tcpip->setCaption(c.internetCaption);
        inet.opt_http->setCaption(c.browserCaption);
        form->page<TOverviewPage>().ShowSystemOverview();
        EXPECT_EQ(linkKeys(), c.keys);
        EXPECT_EQ(inet.offersRestore(), c.browserOptimized);
    }
}

TEST_F(OverviewPage, PageLinksTickTheirChoiceAndShowItsPageUnderItsOwnTitle) {
    struct Case {
        const char* key;
        int page;
        QCheckBox* (*box)(TMainForm&);
    };
    const Case cases[] = {
        {"alert page", 2, [](TMainForm& f) { return f.page<TMemoryPage>().alert_page; }},
        {"ram limit", 2, [](TMainForm& f) { return f.page<TMemoryPage>().free_ram_auto; }},
        {"quick keys", 6, [](TMainForm& f) { return f.page<TAntiCrashPage>().quick_keys; }},
        {"det sec", 9, [](TMainForm& f) { return f.page<TSecurityPage>().det_sec; }},
    };
    form->show();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        k.box(*form)->setChecked(false);
        form->PageMenu->setItemIndex(0);
        form->PageMenuClick();
        ASSERT_NE(std::find(linkKeys().begin(), linkKeys().end(), QString(k.key)), linkKeys().end());
        const QString before = view->toPlainText();
        clickLink(k.key);
        EXPECT_TRUE(k.box(*form)->isChecked());
        EXPECT_EQ(form->PageMenu->ItemIndex(), k.page);
        EXPECT_EQ(form->Pages->currentIndex(), k.page);
        EXPECT_EQ(form->PageTitle->Caption(), pageTable()[size_t(k.page)].title);
        EXPECT_NE(form->PageTitle->Caption(), "System Overview");
        EXPECT_EQ(view->toPlainText(), before) << "the report is not composed again";
    }
    form->hide();
}

TEST_F(OverviewPage, ALinkIsFoundWhereItIsDrawnAfterTheReportScrolled) {
    // A view too short for the report: writing scrolls it, and composing puts it back at the top.
    view->setFixedHeight(90);
    form->show();
    form->PageMenu->setItemIndex(0);
    form->PageMenuClick();
    QScrollBar* bar = view->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
    bar->setValue(bar->maximum());
    clickLink("ram limit");
    EXPECT_TRUE(form->page<TMemoryPage>().free_ram_auto->isChecked());
    EXPECT_FALSE(form->page<TMemoryPage>().alert_page->isChecked());

    // A release anywhere puts the caret back at the start of the report.
    form->PageMenu->setItemIndex(0);
    form->PageMenuClick();
    QTextCursor c(view->document());
    c.movePosition(QTextCursor::End);
    view->setTextCursor(c);
    mouse(QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(view->textCursor().position(), 0);
    form->hide();
}

TEST_F(OverviewPage, OperationLinksRunTheirOperationAndComposeAgain) {
    setMemoryLoad(60);
    form->show();
    form->PageMenu->setItemIndex(0);
    form->PageMenuClick();
    ASSERT_EQ(linkKeys().front(), "free ram");
    // RAM recovery leaves memory less used; the composed report shows the new state.
    setMemoryLoad(30);
    clickLink("free ram");
    EXPECT_TRUE(view->toPlainText().contains("(Used: 30%)")) << view->toPlainText().toStdString();
    EXPECT_EQ(linkKeys().front(), "alert page");

    // No speed entered: the detection link runs the speed test, which cannot reach its server
    // here, and the report offers the link again.
    form->page<TInternetPage>().con_speed->clear();
    form->page<TOverviewPage>().ShowSystemOverview();
    ASSERT_EQ(linkKeys().front(), "speed test");
    const QString before = view->toPlainText();
    clickLink("speed test");
    EXPECT_FALSE(sim.simHttp().requests().empty()) << "the speed test did not run";
    EXPECT_EQ(linkKeys().front(), "speed test");
    EXPECT_EQ(view->textCursor().position(), 0);
    form->hide();
}

} // namespace

namespace {

// Where, in pixels from the left of the text, the value after a label's tab starts.
qreal valueColumn(THTEdit* view, const QString& label) {
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
        const int tab = b.text().indexOf('\t');
        if (!b.text().startsWith(label) || tab < 0)
            continue;
        QTextLayout* layout = b.layout();
        return layout->lineForTextPosition(tab + 1).cursorToX(tab + 1);
    }
    ADD_FAILURE() << "no line " << label.toStdString();
    return -1;
}

TEST_F(OverviewPage, ValuesLineUpAtTheFirstTabStopWhateverTheLabelsLength) {
    form->show();
    form->PageMenu->setItemIndex(0);
    form->PageMenuClick();
    const qreal stop = 140 * view->logicalDpiX() / 72.0;
    for (const char* label : {"Operating System:", "Physical Memory:", "Page File:", "CPU Type:",
                              "CPU Clock Frequency:", "Network Connection:", "Internet Connection:"}) {
        SCOPED_TRACE(label);
        EXPECT_NEAR(valueColumn(view, label), stop, 1.0);
    }
    form->hide();
}

} // namespace

namespace {

// The report's scroll bar draws its handle darker than its track, as scroll bars read.
TEST_F(OverviewPage, TheScrollBarsHandleIsDarkerThanItsTrack) {
    const QPalette bar = view->verticalScrollBar()->palette();
    EXPECT_LT(bar.color(QPalette::Button).lightness() + 40, bar.color(QPalette::Window).lightness());
}

} // namespace
