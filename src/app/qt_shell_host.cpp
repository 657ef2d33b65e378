#include "app/qt_shell_host.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <atomic>
#include <optional>

namespace {

class QtShellHost : public ShellHost {
public:
    explicit QtShellHost(std::string busAddress) : busAddress_(std::move(busAddress)) {}

    bool openUrl(const std::string& url) override {
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
    }
    bool openLocalFile(const std::string& path) override {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    }

    // Qt serves its tray icon over D-Bus exactly when a watcher holds this name at start-up, and
    // keeps that choice; so does the program.
    bool statusNotifierTray() override {
        if (!sniTray_)
            sniTray_ = watcherRegistered();
        return *sniTray_;
    }

private:
    bool watcherRegistered() const {
        static const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
        if (busAddress_.empty()) {
            QDBusConnection bus = QDBusConnection::sessionBus();
            return bus.isConnected() && bus.interface() &&
                   bus.interface()->isServiceRegistered(watcher).value();
        }
        // A bus of its own (a test's): connected for the one question only.
        static std::atomic<int> connections{0};
        const QString name = QStringLiteral("velocitrone-shell-%1").arg(++connections);
        bool registered = false;
        {
            QDBusConnection bus = QDBusConnection::connectToBus(QString::fromStdString(busAddress_), name);
            registered =
                bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(watcher).value();
        }
        QDBusConnection::disconnectFromBus(name);
        return registered;
    }

    std::string busAddress_;
    std::optional<bool> sniTray_;
};

} // namespace

std::unique_ptr<ShellHost> makeQtShellHost(const std::string& busAddress) {
    return std::make_unique<QtShellHost>(busAddress);
}
