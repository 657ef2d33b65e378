#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/tray/tray_info.h"
#include "metrics/exposition.h"
#include "metrics/remedy_counters.h"
#include "platform/metrics_server.h"
#include "support/main_form_fixture.h"
#include "watch/watcher.h"

namespace {

class MetricsWiring : public MainFormFixture {
protected:
    // Moves the simulated clock 500 ms before each direct call of the timer handler, so n cycles
    // stand for n x 500 ms without real waiting.
    void cycles(int n) {
        for (int i = 0; i < n; ++i) {
            sim.simClock().advance(500);
            form->UpdateTimerTimer();
        }
    }
    std::string served() const { return form->metrics().board().text(); }
};

// The window's own cycle feeds the endpoint: the memory load it smoothed, the probe's processes
// and the remedies' counters reach the served text, and only while the option is ticked.
TEST_F(MetricsWiring, TheCyclesFiguresReachTheServedText) {
    EXPECT_FALSE(options->metrics_serve->isChecked()) << "off by default";
    EXPECT_EQ(options->metrics_port->text(), "9587");
    setMemoryLoad(63);
    cycles(2);
    EXPECT_FALSE(form->metrics().serving());
    EXPECT_EQ(served(), "") << "nothing is published while the option is off";

    options->metrics_port->setText("0"); // any free port: the test must not depend on 9587
    options->metrics_serve->setChecked(true);
    cycles(40);
    ASSERT_TRUE(form->metrics().serving()) << options->metrics_note->text().toStdString();
    EXPECT_EQ(options->metrics_note->text().toStdString(),
              "Serving http://127.0.0.1:" + std::to_string(form->metrics().port()) + "/metrics");
    const std::string text = served();
    const std::string ram = sampleValue(double(form->cycle().loads().ram) / 100.0);
    EXPECT_NEAR(form->cycle().loads().ram, 63, 0.5);
    EXPECT_NE(text.find("velocitrone_load_ratio{resource=\"ram\"} " + ram + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("velocitrone_processes "), std::string::npos) << "the probe's figures";

    const uint64_t before = run().watcher().counters().ramRecoveries;
    form->FreeRAMClick();
    cycles(1);
    EXPECT_NE(served().find("velocitrone_ram_recoveries_total " + std::to_string(before + 1) + "\n"),
              std::string::npos)
        << served();

    options->metrics_serve->setChecked(false);
    cycles(1);
    EXPECT_FALSE(form->metrics().serving());
    EXPECT_EQ(options->metrics_note->text(), "");
}

// One cycle asks the machine once for the memory figures and once for the disk counters; the
// tray's details and the endpoint show that one sample.
TEST_F(MetricsWiring, OneCycleReadsTheMachineOnceForEveryoneWhoShowsIt) {
    options->metrics_port->setText("0");
    options->metrics_serve->setChecked(true);
    TTrayInfo details; // as the program's start gives the window one
    form->TrayInfo = &details;
    details.show(); // its lines are laid out only while it is shown
    sim.simPerfCounters().disk = DiskBytes{0, 0, 0, 1000000000};
    cycles(3); // the samplers have started and taken their baselines
    ASSERT_TRUE(form->metrics().serving()) << options->metrics_note->text().toStdString();
    const uint64_t MB = 1048576;
    sim.simMemory().status = {4096 * MB, 1024 * MB, 6144 * MB, 2048 * MB};
    const int memoryReads = sim.simMemory().queries, diskReads = sim.simPerfCounters().diskQueries;
    cycles(1);
    EXPECT_EQ(sim.simMemory().queries - memoryReads, 1);
    EXPECT_EQ(sim.simPerfCounters().diskQueries - diskReads, 1) << "read, write and total from one reading";
    EXPECT_EQ(form->cycle().sample().loads.memory.availPhys, 1024 * MB);
    EXPECT_TRUE(form->TrayInfo->out->toPlainText().contains("(3073 MB/4097 MB)"))
        << form->TrayInfo->out->toPlainText().toStdString();
    EXPECT_NE(served().find("velocitrone_memory_available_bytes 1073741824\n"), std::string::npos)
        << served();
}

// A port that cannot be listened on is said beside the option, once, until the choice changes.
TEST_F(MetricsWiring, AnEndpointThatCannotStartIsSaid) {
    // Port 0 lets the system pick a free port, which stays occupied for as long as this server
    // object lives.
    auto taken = startMetricsServer(
        [] {
            MetricsEndpoint e;
            e.port = 0;
            return e;
        }(),
        "", [] { return std::string(); });
    options->metrics_port->setText(QString::number(taken->port()));
    options->metrics_serve->setChecked(true);
    cycles(3);
    EXPECT_FALSE(form->metrics().serving());
    EXPECT_EQ(options->metrics_note->text().toStdString(),
              "Not serving: cannot listen on 127.0.0.1:" + std::to_string(taken->port()) +
                  ": Address already in use");

    options->metrics_port->setText("70000");
    cycles(1);
    EXPECT_EQ(options->metrics_note->text().toStdString(),
              "Not serving: the metrics port must be a whole number from 0 to 65535");

    // The next cycle has to recover from both failures without the option being unticked in
    // between.
    taken.reset();
    options->metrics_port->setText("0");
    cycles(1);
    EXPECT_TRUE(form->metrics().serving());
}

} // namespace

namespace {

// The option's caption is shown whole, its port box after it and inside the window.
TEST_F(MetricsWiring, TheOptionsCaptionIsNotClipped) {
    options->show();
    QCoreApplication::processEvents();
    const QRect serve = options->metrics_serve->geometry();
    EXPECT_GE(serve.width(), options->metrics_serve->sizeHint().width());
    EXPECT_GT(options->metrics_port->x(), serve.right());
    EXPECT_LE(options->metrics_port->geometry().right(), options->width() - 8);
    options->hide();
}

} // namespace
