// The main window's graphs: their design, the boxes they follow both ways, and the update cycle
// feeding them.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

#include "controls/lgraph.h"
#include "support/main_form_fixture.h"

namespace {

// Adds to the main form fixture what the graph tests share: the nine graphs in a fixed order, a
// mouse drag of a limit handle, the linear limit formula, and update cycles run on simulated time.
class MainGraphs : public MainFormFixture {
protected:
    // The order matters: two CPU, two memory, two network and three disk graphs. The design table
    // and the expected scale lists are matched to it by index, so a graph moved or added here must
    // be moved or added there as well.
    std::vector<TLGraph*> all() const {
        return {form->page<TCpuPage>().cpu_graph,       form->page<TCpuPage>().cpu_graph2,       form->page<TMemoryPage>().ram_graph,
                form->page<TMemoryPage>().page_graph,      form->page<TInternetPage>().net_graph,        form->page<TInternetPage>().net_graph2,
                form->page<TDiskPage>().disk_read_graph, form->page<TDiskPage>().disk_write_graph, form->page<TDiskPage>().disk_rw_graph};
    }
    // Drags a graph's limit handle from where it is to the row y.
    static void drag(TLGraph* g, int y) {
        int W = g->width(), H = g->height();
        // The handle sits at the displayed height of the limit, so the value is first converted
        // for the graph's scale.
        int d = TLGraph::displayValue(g->Limit(), g->Scale());
        // For cpu_graph with H = 137 and d = 80 this is 137 - 129 * 80 / 100 - 4 = 137 - 103 - 4,
        // so the press lands on row 30.
        int zoneMiddle = H - (H - 8) * d / 100 - 4;
        // b is the button that caused the event and held the buttons still down after it. A move
        // therefore has no b but the left button held, and the release has b but nothing held.
        auto send = [&](QEvent::Type t, int py, Qt::MouseButton b, Qt::MouseButtons held) {
            QMouseEvent e(t, QPointF(W - 5, py), g->mapToGlobal(QPointF(W - 5, py)), b, held, Qt::NoModifier);
            QCoreApplication::sendEvent(g, &e);
        };
        send(QEvent::MouseButtonPress, zoneMiddle, Qt::LeftButton, Qt::LeftButton);
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // limit checks still run after a missed handle.
        ASSERT_TRUE(g->dragging());
        send(QEvent::MouseMove, y, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, y, Qt::LeftButton, Qt::NoButton);
    }
    // The limit a drag to row y of graph g gives on the linear scale.
    static int linearLimitAt(const TLGraph* g, int y) {
        // Turns the handle position around: row 40 of a graph 137 high gives (97 * 100 - 400) /
        // 129 = 72. Rows close to the top or bottom fall outside the scale, as row 0 would give
        // 103, hence the clamp.
        return std::clamp(((g->height() - y) * 100 - 400) / (g->height() - 8), 0, 100);
    }
    // Moves the clock before each call of the timer handler, so no real time passes. Two cycles of
    // 500 make up one second.
    void cycles(int n) {
        for (int i = 0; i < n; ++i) {
            sim.simClock().advance(500);
            form->UpdateTimerTimer();
        }
    }
};

// One row of the expected design. The page is an index into form->Pages, and the limit is compared
// even where showLimit is false.
struct Design {
    const char* name;
    int page, height;
    QColor color;
    TScale scale;
    int duration;
    bool showLimit;
    int limit;
};

TEST_F(MainGraphs, NineGraphsOnTheirPagesAsDesigned) {
    const TScale lin = TScale::Linear, sq = TScale::Square;
    // The rows stand in the order of all(). The loop below is bounded by the number of graphs, so
    // each graph needs its row here.
    const Design design[] = {
        {"cpu_graph", 1, 137, {192, 80, 0}, lin, 60, true, 80},
        {"cpu_graph2", 1, 57, {192, 80, 0}, lin, 60, false, 75},
        {"ram_graph", 2, 97, {0, 176, 128}, lin, 100, true, 75},
        {"page_graph", 2, 81, {128, 176, 0}, lin, 100, true, 90},
        {"net_graph", 3, 137, {0, 80, 192}, lin, 60, false, 0},
        {"net_graph2", 3, 57, {0, 80, 192}, lin, 200, false, 0},
        {"disk_read_graph", 4, 89, {143, 143, 143}, sq, 60, false, 0},
        {"disk_write_graph", 4, 89, {95, 95, 95}, sq, 60, false, 0},
        {"disk_rw_graph", 4, 57, {15, 15, 15}, sq, 200, false, 0},
    };
    std::vector<TLGraph*> graphs = all();
    for (size_t i = 0; i < graphs.size(); ++i) {
        const Design& d = design[i];
        TLGraph* g = graphs[i];
        ASSERT_NE(g, nullptr) << d.name;
        EXPECT_EQ(g->objectName(), d.name);
        // Looking the graph up by name below its page proves that it was placed on that page,
        // which the pointer held by the page object alone would not.
        EXPECT_EQ(form->Pages->widget(d.page)->findChild<TLGraph*>(d.name), g) << d.name;
        EXPECT_EQ(g->size(), QSize(457, d.height)) << d.name;
        EXPECT_EQ(g->GraphColor(), d.color) << d.name;
        EXPECT_EQ(g->Scale(), d.scale) << d.name;
        EXPECT_EQ(g->Duration(), d.duration) << d.name;
        EXPECT_EQ(g->ShowLimit(), d.showLimit) << d.name;
        EXPECT_EQ(g->Limit(), d.limit) << d.name;
        EXPECT_EQ(g->BorderColor(), QColor(164, 164, 164));
        EXPECT_EQ(g->BackgroundColor(), QColor(240, 240, 240));
        EXPECT_EQ(g->FillColor(), QColor(248, 248, 248));
        EXPECT_EQ(g->GridColor(), QColor(210, 210, 210));
        EXPECT_EQ(g->LimitColor(), QColor(200, 180, 100));
        EXPECT_EQ(g->font().pixelSize(), 11);
        // The back buffer has one pixel for each widget pixel; the limit line test relies on this
        // when it looks up a pixel by widget coordinates.
        EXPECT_EQ(g->backBuffer().size(), g->size());
        // Graphs are not settings.
        const auto& saved = form->designControls();
        EXPECT_EQ(std::find(saved.begin(), saved.end(), g), saved.end()) << d.name;
    }
}

TEST_F(MainGraphs, LimitBoxesMoveTheLimitLines) {
    // Setting the text is enough to move the limit; no Enter key or change of focus is needed.
    form->page<TCpuPage>().cpu_limit->setText("55");
    EXPECT_EQ(form->page<TCpuPage>().cpu_graph->Limit(), 55);
    EXPECT_EQ(form->page<TCpuPage>().cpu_graph2->Limit(), 75); // the one-minute graph keeps its own
    // Too large a number is cut to 100 rather than refused.
    form->page<TCpuPage>().cpu_limit->setText("150");
    EXPECT_EQ(form->page<TCpuPage>().cpu_graph->Limit(), 100);
    // Text that is no number, a negative number and an empty box all leave the limit alone. It
    // stays at the 100 set before; -3 is not raised to 0.
    form->page<TCpuPage>().cpu_limit->setText("abc");
    form->page<TCpuPage>().cpu_limit->setText("-3");
    form->page<TCpuPage>().cpu_limit->setText("");
    EXPECT_EQ(form->page<TCpuPage>().cpu_graph->Limit(), 100);
    // A leading space is accepted, and 0 is a valid limit, distinct from the refused texts above.
    form->page<TCpuPage>().cpu_limit->setText(" 0");
    EXPECT_EQ(form->page<TCpuPage>().cpu_graph->Limit(), 0);

    form->page<TMemoryPage>().ram_limit->setText("40");
    EXPECT_EQ(form->page<TMemoryPage>().ram_graph->Limit(), 40);
    form->page<TMemoryPage>().page_limit->setText("12");
    EXPECT_EQ(form->page<TMemoryPage>().page_graph->Limit(), 12);
    // The line is drawn where the box says, at once.
    TLGraph* g = form->page<TMemoryPage>().page_graph;
    int lw = QFontMetrics(g->font()).horizontalAdvance("100%") + 2;
    // With a height of 81 and a limit of 12 this is 81 - 6 - 70 * 12 / 100 = 75 - 8, row 67. The
    // column is taken 20 pixels beyond the space for the widest label, and the colour is the
    // graph's LimitColor.
    int row = g->height() - 6 - (g->height() - 11) * 12 / 100;
    EXPECT_EQ(g->backBuffer().pixelColor(lw + 20, row), QColor(200, 180, 100));
}

// After each drag the graph must hold the limit of the row and the box must show the same number.
// With the designed heights the rows give 72 for CPU, 70 for RAM and 9 for the page file.
TEST_F(MainGraphs, DraggedLimitsAreWrittenIntoTheBoxes) {
    drag(form->page<TCpuPage>().cpu_graph, 40);
    EXPECT_EQ(form->page<TCpuPage>().cpu_graph->Limit(), linearLimitAt(form->page<TCpuPage>().cpu_graph, 40));
    EXPECT_EQ(form->page<TCpuPage>().cpu_limit->text(), QString::number(form->page<TCpuPage>().cpu_graph->Limit()));

    drag(form->page<TMemoryPage>().ram_graph, 30);
    EXPECT_EQ(form->page<TMemoryPage>().ram_graph->Limit(), linearLimitAt(form->page<TMemoryPage>().ram_graph, 30));
    EXPECT_EQ(form->page<TMemoryPage>().ram_limit->text(), QString::number(form->page<TMemoryPage>().ram_graph->Limit()));

    drag(form->page<TMemoryPage>().page_graph, 70);
    EXPECT_EQ(form->page<TMemoryPage>().page_graph->Limit(), linearLimitAt(form->page<TMemoryPage>().page_graph, 70));
    EXPECT_EQ(form->page<TMemoryPage>().page_limit->text(), QString::number(form->page<TMemoryPage>().page_graph->Limit()));

    // The one-minute CPU graph reports the limit of the one-second graph.
    form->page<TCpuPage>().cpu_limit->setText("33");
    // Row 10 of the 57 pixel graph gives (47 * 100 - 400) / 49 = 87. That differs from 33, so a
    // box filled from the dragged graph would be noticed.
    drag(form->page<TCpuPage>().cpu_graph2, 10);
    EXPECT_EQ(form->page<TCpuPage>().cpu_graph2->Limit(), linearLimitAt(form->page<TCpuPage>().cpu_graph2, 10));
    EXPECT_EQ(form->page<TCpuPage>().cpu_limit->text(), "33");
    EXPECT_EQ(form->page<TCpuPage>().cpu_graph->Limit(), 33);
}

TEST_F(MainGraphs, LogarithmicScaleBoxesSwitchTheirPagesGraphs) {
    // Reads the scales afresh at each call, in the order of all(): positions 0 and 1 are CPU, 2
    // and 3 memory, 4 and 5 network, 6 to 8 disk.
    auto scales = [&] {
        std::vector<TScale> s;
        for (TLGraph* g : all())
            s.push_back(g->Scale());
        return s;
    };
    const TScale L = TScale::Linear, S = TScale::Square;
    // This box starts checked, in step with the square scale the disk graphs are designed with;
    // the other six graphs start linear.
    EXPECT_TRUE(form->page<TDiskPage>().log_scale_disk->isChecked());
    EXPECT_EQ(scales(), (std::vector<TScale>{L, L, L, L, L, L, S, S, S}));
    form->page<TCpuPage>().log_scale_cpu->setChecked(true);
    EXPECT_EQ(scales(), (std::vector<TScale>{S, S, L, L, L, L, S, S, S}));
    form->page<TMemoryPage>().log_scale_mem->setChecked(true);
    EXPECT_EQ(scales(), (std::vector<TScale>{S, S, S, S, L, L, S, S, S}));
    form->page<TInternetPage>().log_scale_net->setChecked(true);
    EXPECT_EQ(scales(), (std::vector<TScale>{S, S, S, S, S, S, S, S, S}));
    // Unchecking gives the linear scale back, and the memory and network graphs keep theirs
    // because each box acts on its own page.
    form->page<TDiskPage>().log_scale_disk->setChecked(false);
    form->page<TCpuPage>().log_scale_cpu->setChecked(false);
    EXPECT_EQ(scales(), (std::vector<TScale>{L, L, S, S, S, S, L, L, L}));
}

TEST_F(MainGraphs, UpdateCycleAddsAPointEverySecondAndEveryMinute) {
    // Two different loads, so that swapped RAM and page file graphs would fail the checks below.
    setMemoryLoad(80);
    setPageLoad(30);
    auto count = [](const TLGraph* g) { return g->samples().size(); };
    // One cycle is only half a second, so no graph has a point yet.
    cycles(1);
    for (TLGraph* g : all())
        EXPECT_EQ(count(g), 0u) << g->objectName().toStdString();
    cycles(1);
    // The six graphs fed every second; the other three wait for a full minute.
    for (TLGraph* g : {form->page<TCpuPage>().cpu_graph, form->page<TMemoryPage>().ram_graph, form->page<TMemoryPage>().page_graph, form->page<TInternetPage>().net_graph,
                       form->page<TDiskPage>().disk_read_graph, form->page<TDiskPage>().disk_write_graph})
        EXPECT_EQ(count(g), 1u) << g->objectName().toStdString();
    EXPECT_EQ(form->page<TMemoryPage>().ram_graph->samples().back(), 80.0f);
    EXPECT_EQ(form->page<TMemoryPage>().page_graph->samples().back(), 30.0f);
    // The points in the cycle's order: CPU, RAM, page file, network, disk read, disk write.
    const SecondPoints& points = form->cycle().state.lastSecondPoints;
    // Pairs each graph with its own field of the last points, so a value sent to the wrong graph
    // shows up.
    const std::pair<const TLGraph*, float> second[6] = {
        {form->page<TCpuPage>().cpu_graph, points.cpu},           {form->page<TMemoryPage>().ram_graph, points.ram},
        {form->page<TMemoryPage>().page_graph, points.page},         {form->page<TInternetPage>().net_graph, points.net},
        {form->page<TDiskPage>().disk_read_graph, points.diskRead}, {form->page<TDiskPage>().disk_write_graph, points.diskWrite}};
    for (const auto& [graph, point] : second)
        EXPECT_EQ(graph->samples().back(), point) << graph->objectName().toStdString();

    setMemoryLoad(51);
    cycles(1);
    setMemoryLoad(50);
    cycles(1);
    EXPECT_EQ(count(form->page<TMemoryPage>().ram_graph), 2u);
    EXPECT_EQ(form->page<TMemoryPage>().ram_graph->samples().back(), 50.0f); // (51 + 50) / 2 in whole numbers

    // Four cycles have run so far; these bring the count to 119, one short of a minute.
    cycles(115);
    EXPECT_EQ(count(form->page<TCpuPage>().cpu_graph2), 0u);
    cycles(1); // the 120th cycle
    // 120 cycles at two for each point make 60 points.
    EXPECT_EQ(count(form->page<TCpuPage>().cpu_graph), 60u);
    for (TLGraph* g : {form->page<TCpuPage>().cpu_graph2, form->page<TInternetPage>().net_graph2, form->page<TDiskPage>().disk_rw_graph})
        EXPECT_EQ(count(g), 1u) << g->objectName().toStdString();
    // The minute graphs must end with the points the cycle itself recorded for the minute.
    EXPECT_EQ(form->page<TCpuPage>().cpu_graph2->samples().back(), form->cycle().state.lastMinutePoints.cpu);
    EXPECT_EQ(form->page<TInternetPage>().net_graph2->samples().back(), form->cycle().state.lastMinutePoints.net);
    EXPECT_EQ(form->page<TDiskPage>().disk_rw_graph->samples().back(), form->cycle().state.lastMinutePoints.diskTotal);
    // Now 240 cycles have run: 120 seconds and two minutes.
    cycles(120);
    EXPECT_EQ(count(form->page<TInternetPage>().net_graph2), 2u);
    EXPECT_EQ(count(form->page<TMemoryPage>().ram_graph), 120u);
    EXPECT_EQ(count(form->page<TCpuPage>().cpu_graph), 120u); // twice its Duration of 60
}

} // namespace
