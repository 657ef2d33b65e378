#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <atomic>
#include <optional>
#include <sys/stat.h>

#include "platform/linux/linux_services.h"

namespace {

class LinuxShell : public Shell {
public:
    explicit LinuxShell(std::string busAddress) : busAddress_(std::move(busAddress)) {}

    bool open(const std::string& target) override {
        if (target.find("://") != std::string::npos)
            return QDesktopServices::openUrl(QUrl(QString::fromStdString(target)));
        // The desktop's opener starts at once and reports a missing file only to the user, if at
        // all; the program tells it here, while it still can.
        struct stat st {};
        if (::stat(target.c_str(), &st) != 0)
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(target)));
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

std::unique_ptr<Shell> makeLinuxShell(const std::string& busAddress) {
    return std::make_unique<LinuxShell>(busAddress);
}
