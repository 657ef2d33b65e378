/*
 * Checks what the Linux shell service hands to the desktop when asked to open a target, and which
 * kind of tray it reports. UrlCatcher registers itself as Qt's handler for the schemes a test
 * uses, so addresses land in a list instead of a browser; it has to exist before the first open.
 * The tray test asks a private D-Bus daemon, whose address goes into the shell host, so the
 * session's own bus has no say in the answer.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDesktopServices>
#include <QObject>
#include <QString>
#include <QUrl>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/types.h>
#include <vector>

#include "app/qt_shell_host.h"
#include "platform/linux/linux_services.h"
#include "support/fixture_tree.h"
#include "support/private_bus.h"

namespace {

// Takes the addresses Qt would hand to the desktop for some schemes, so no browser starts.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by the name "take" through the meta-object, which is why the class
    // needs Q_OBJECT, a slot of that name and the moc include at the end of the file.
    explicit UrlCatcher(std::vector<QString> schemes) : schemes_(std::move(schemes)) {
        for (const QString& s : schemes_)
            QDesktopServices::setUrlHandler(s, this, "take");
    }
    // The handlers are global to the process and point to this object, so they must go before it
    // does, or a later test could call into a dead catcher.
    ~UrlCatcher() override {
        for (const QString& s : schemes_)
            QDesktopServices::unsetUrlHandler(s);
    }
    std::vector<QUrl> urls;

public slots:
    void take(const QUrl& url) { urls.push_back(url); }

private:
    std::vector<QString> schemes_;
};

TEST(LinuxShell, OpensAddressesAsWrittenAndOnlyLocalFilesThatExist) {
    FixtureTree t;
    t.write("the manual.pdf", "%PDF");
    t.mkdir("a folder");
    UrlCatcher catcher({"https", "ftp", "file"});
    auto shell = makeLinuxShell(makeQtShellHost());

    const struct Case {
        std::string target;
        bool opened;
        QString url; // what reached the desktop
    } cases[] = {
        {"https://host.test/get?a=1&b=2#top", true, "https://host.test/get?a=1&b=2#top"},
        {"ftp://host.test/pub/", true, "ftp://host.test/pub/"},
        {t.path("the manual.pdf"), true,
         QUrl::fromLocalFile(QString::fromStdString(t.path("the manual.pdf"))).toString()},
        {t.path("a folder"), true,
         QUrl::fromLocalFile(QString::fromStdString(t.path("a folder"))).toString()},
        {t.path("missing.pdf"), false, ""},
        {t.path("missing/"), false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        catcher.urls.clear();
        // Starts as true, so a call that throws also fails the comparison in the cases that expect
        // false.
        bool opened = true;
        EXPECT_NO_THROW(opened = shell->open(c.target)) << c.target;
        EXPECT_EQ(opened, c.opened) << c.target;
        if (c.opened) {
            ASSERT_EQ(catcher.urls.size(), 1u) << c.target;
            EXPECT_EQ(catcher.urls[0].toString(), c.url) << c.target;
        } else {
            EXPECT_TRUE(catcher.urls.empty()) << c.target;
        }
    }
    // A local file reaches the desktop as a file address, a space and all.
    catcher.urls.clear();
    ASSERT_TRUE(shell->open(t.path("the manual.pdf")));
    ASSERT_EQ(catcher.urls.size(), 1u);
    EXPECT_EQ(catcher.urls[0].toLocalFile().toStdString(), t.path("the manual.pdf"));
}

TEST(LinuxShell, TheTrayIsAStatusNotifierOneWhenTheWatcherIsOnTheBusAtTheFirstQuestion) {
    PrivateBus bus;
    if (!bus.running())
        GTEST_SKIP() << "dbus-daemon could not be started here";
    const QString address = QString::fromStdString(bus.address());

    // This shell asks while no watcher is registered; its answer false is checked again once there
    // is one.
    auto before = makeLinuxShell(makeQtShellHost(bus.address()));
    EXPECT_FALSE(before->statusNotifierTray());
    {
        // The connection object ends with this scope, so disconnectFromBus below finds no copy
        // here that keeps the connection open.
        QDBusConnection watcher = QDBusConnection::connectToBus(address, "test-watcher");
        ASSERT_TRUE(watcher.isConnected());
        ASSERT_TRUE(watcher.registerService("org.kde.StatusNotifierWatcher"));
        auto after = makeLinuxShell(makeQtShellHost(bus.address()));
        EXPECT_TRUE(after->statusNotifierTray());
        // The first answer holds for the run, as Qt's own choice of tray does.
        EXPECT_FALSE(before->statusNotifierTray());
        // Another name of the same family is no watcher.
        watcher.unregisterService("org.kde.StatusNotifierWatcher");
        ASSERT_TRUE(watcher.registerService("org.kde.StatusNotifierItem-1-1"));
        EXPECT_FALSE(makeLinuxShell(makeQtShellHost(bus.address()))->statusNotifierTray());
    }
    QDBusConnection::disconnectFromBus("test-watcher");

    // No bus to ask: an X11 tray, without an exception.
    FixtureTree t;
    bool sni = true;
    EXPECT_NO_THROW(
        sni = makeLinuxShell(makeQtShellHost("unix:path=" + t.path("no-bus")))->statusNotifierTray());
    EXPECT_FALSE(sni);
}

TEST(LinuxShell, WithoutTheWindowsHostNothingOpensAndTheTrayIsAnX11One) {
    FixtureTree t;
    t.write("the manual.pdf", "%PDF");
    // Both schemes are caught, so an address that reached the desktop after all would show up in
    // the list.
    UrlCatcher catcher({"https", "file"});
    auto shell = makeLinuxShell();
    EXPECT_FALSE(shell->open("https://host.test/a"));
    EXPECT_FALSE(shell->open(t.path("the manual.pdf")));
    EXPECT_TRUE(catcher.urls.empty());
    EXPECT_FALSE(shell->statusNotifierTray());
}

} // namespace

#include "shell_test.moc"
