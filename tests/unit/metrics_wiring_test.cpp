#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "metrics/exposition.h"
#include "metrics/remedy_counters.h"
#include "platform/metrics_server.h"
#include "support/main_form_fixture.h"
#include "watch/watcher.h"

namespace {

class MetricsWiring : public MainFormFixture {
protected:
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

// A port that cannot be listened on is said beside the option, once, until the choice changes.
TEST_F(MetricsWiring, AnEndpointThatCannotStartIsSaid) {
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
