#include "platform/linux/portal_keyboard.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QObject>
#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "platform/linux/portal_shortcuts.h"

namespace {

const QString portalService = "org.freedesktop.portal.Desktop";
const QString portalPath = "/org/freedesktop/portal/desktop";
const QString shortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
const QString requestInterface = "org.freedesktop.portal.Request";
// How long the first question may wait for a portal that has to be started first.
constexpr int firstAnswerMs = 3000;

} // namespace

// One shortcut as BindShortcuts takes it: an id and its properties.
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
Q_DECLARE_METATYPE(PortalShortcut)
using PortalShortcuts = QList<PortalShortcut>;
Q_DECLARE_METATYPE(PortalShortcuts)

QDBusArgument& operator<<(QDBusArgument& a, const PortalShortcut& s) {
    a.beginStructure();
    a << s.id << s.properties;
    a.endStructure();
    return a;
}

const QDBusArgument& operator>>(const QDBusArgument& a, PortalShortcut& s) {
    a.beginStructure();
    a >> s.id >> s.properties;
    a.endStructure();
    return a;
}

class PortalKeyboard : public QObject, public Keyboard {
    Q_OBJECT
public:
    explicit PortalKeyboard(std::string busAddress) : address_(std::move(busAddress)) {}
    ~PortalKeyboard() override { closeSession(); }

    bool isKeyHeld(int virtualKey) override { return !keysHeld({virtualKey}).empty(); }
    std::vector<int> keysHeld(const std::vector<int>& virtualKeys) override;
    bool available() override { return offered(); }
    void listenFor(const std::vector<KeyCombination>& combinations) override;
    bool readsEveryKey() override { return false; }

private slots:
    void response(const QDBusMessage& m);
    void activated(const QDBusMessage& m);
    void deactivated(const QDBusMessage& m);

private:
    // Whether the portal offers global shortcuts; asked once.
    bool offered();
    QDBusConnection& bus();
    void createSession();
    void bindShortcuts();
    void closeSession();
    // A new token and the request path the portal answers it on (watched from now on).
    QString awaitRequest();
    // The session the signal is about, when it is this keyboard's own.
    bool ours(const QDBusMessage& m) const;

    std::string address_;
    std::optional<QDBusConnection> bus_;
    std::optional<bool> offered_;
    std::vector<KeyCombination> wanted_;
    std::map<QString, std::vector<int>> keysOf_; // by shortcut id
    std::set<QString> down_;                     // pressed and not yet released
    std::set<QString> pressedSince_;             // pressed since the last look
    QString session_;
    QString request_; // the request whose answer is awaited
    bool creating_ = false;
    int tokens_ = 0;
};

QDBusConnection& PortalKeyboard::bus() {
    if (!bus_) {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<PortalShortcuts>();
        bus_ = address_.empty() ? QDBusConnection::sessionBus()
                                : QDBusConnection::connectToBus(
                                      QString::fromStdString(address_),
                                      QString::fromStdString("velocitrone-portal-keys " + address_));
    }
    return *bus_;
}

bool PortalKeyboard::offered() {
    if (offered_)
        return *offered_;
    offered_ = false;
    if (!bus().isConnected())
        return false;
    QDBusMessage ask =
        QDBusMessage::createMethodCall(portalService, portalPath, "org.freedesktop.DBus.Properties", "Get");
    ask << shortcutsInterface << QString("version");
    const QDBusMessage answer = bus().call(ask, QDBus::Block, firstAnswerMs);
    offered_ = answer.type() == QDBusMessage::ReplyMessage;
    if (*offered_) {
        bus().connect(portalService, portalPath, shortcutsInterface, "Activated", this,
                      SLOT(activated(QDBusMessage)));
        bus().connect(portalService, portalPath, shortcutsInterface, "Deactivated", this,
                      SLOT(deactivated(QDBusMessage)));
    }
    return *offered_;
}

QString PortalKeyboard::awaitRequest() {
    if (!request_.isEmpty())
        bus().disconnect(portalService, request_, requestInterface, "Response", this,
                         SLOT(response(QDBusMessage)));
    const QString token = QString("velocitrone%1").arg(++tokens_);
    // The portal answers on a path made of the caller's bus name and the token.
    QString sender = bus().baseService();
    sender.remove(0, sender.startsWith(':') ? 1 : 0);
    sender.replace('.', '_');
    request_ = portalPath + "/request/" + sender + "/" + token;
    bus().connect(portalService, request_, requestInterface, "Response", this, SLOT(response(QDBusMessage)));
    return token;
}

void PortalKeyboard::listenFor(const std::vector<KeyCombination>& combinations) {
    if (combinations == wanted_)
        return;
    wanted_ = combinations;
    keysOf_.clear();
    down_.clear();
    pressedSince_.clear();
    for (const KeyCombination& c : wanted_)
        if (!portalTrigger(c.keys).empty())
            keysOf_[QString::fromStdString(c.id)] = keysOfCombination(c.keys);
    if (!offered())
        return;
    // The bindings of a session stay as the user left them: changed ones need a new session.
    closeSession();
    if (!keysOf_.empty())
        createSession();
}

void PortalKeyboard::createSession() {
    const QString token = awaitRequest();
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, "CreateSession");
    call << QVariantMap{{"handle_token", token}, {"session_handle_token", token}};
    creating_ = true;
    bus().send(call);
}

void PortalKeyboard::bindShortcuts() {
    PortalShortcuts shortcuts;
    for (const KeyCombination& c : wanted_) {
        const std::string trigger = portalTrigger(c.keys);
        if (trigger.empty())
            continue;
        shortcuts.push_back({QString::fromStdString(c.id),
                             {{"description", QString::fromStdString(c.description)},
                              {"preferred_trigger", QString::fromStdString(trigger)}}});
    }
    const QString token = awaitRequest();
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, "BindShortcuts");
    call << QVariant::fromValue(QDBusObjectPath(session_)) << QVariant::fromValue(shortcuts) << QString()
         << QVariantMap{{"handle_token", token}};
    bus().send(call);
}

void PortalKeyboard::closeSession() {
    if (!request_.isEmpty() && bus_)
        bus().disconnect(portalService, request_, requestInterface, "Response", this,
                         SLOT(response(QDBusMessage)));
    request_.clear();
    creating_ = false;
    if (session_.isEmpty() || !bus_)
        return;
    bus().send(
        QDBusMessage::createMethodCall(portalService, session_, "org.freedesktop.portal.Session", "Close"));
    session_.clear();
}

void PortalKeyboard::response(const QDBusMessage& m) {
    if (m.path() != request_ || m.arguments().size() < 2)
        return;
    bus().disconnect(portalService, request_, requestInterface, "Response", this,
                     SLOT(response(QDBusMessage)));
    request_.clear();
    const uint code = m.arguments()[0].toUInt();
    const QVariantMap results = qdbus_cast<QVariantMap>(m.arguments()[1]);
    if (!creating_)
        return; // the bindings' answer: nothing more to do
    creating_ = false;
    if (code != 0)
        return; // refused or cancelled: no quick keys in this session
    const QVariant handle = results.value("session_handle");
    session_ =
        handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path() : handle.toString();
    if (!session_.isEmpty())
        bindShortcuts();
}

bool PortalKeyboard::ours(const QDBusMessage& m) const {
    if (session_.isEmpty() || m.arguments().size() < 2)
        return false;
    const QVariant session = m.arguments()[0];
    const QString path =
        session.canConvert<QDBusObjectPath>() ? session.value<QDBusObjectPath>().path() : session.toString();
    return path == session_ && keysOf_.count(m.arguments()[1].toString());
}

void PortalKeyboard::activated(const QDBusMessage& m) {
    if (!ours(m))
        return;
    down_.insert(m.arguments()[1].toString());
    pressedSince_.insert(m.arguments()[1].toString());
}

void PortalKeyboard::deactivated(const QDBusMessage& m) {
    if (ours(m))
        down_.erase(m.arguments()[1].toString());
}

std::vector<int> PortalKeyboard::keysHeld(const std::vector<int>& virtualKeys) {
    std::set<int> held;
    for (const auto* ids : {&down_, &pressedSince_})
        for (const QString& id : *ids)
            if (auto it = keysOf_.find(id); it != keysOf_.end())
                held.insert(it->second.begin(), it->second.end());
    pressedSince_.clear();
    std::vector<int> out;
    for (int key : virtualKeys)
        if (held.count(key))
            out.push_back(key);
    return out;
}

std::unique_ptr<Keyboard> makePortalKeyboard(const std::string& busAddress) {
    return std::make_unique<PortalKeyboard>(busAddress);
}

#include "portal_keyboard.moc"
