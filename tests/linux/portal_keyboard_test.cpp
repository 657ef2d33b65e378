/*
 * Checks the portal-backed keyboard end to end on a private D-Bus daemon, plus the text-to-trigger
 * conversion it rests on. A fixture puts a fake portal on that bus and makes the keyboard
 * afterwards; the keyboard's requests are answered on the fake's thread, while the test thread
 * sends the activation signals and polls for held keys. What the fake records is shared between
 * both threads under its mutex. Deliveries reach the keyboard through the test thread's event
 * loop, so a test has to pump events, with until() or settle(), before it checks a result.
 */
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QThread>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>

#include "app/quick_keys.h"
#include "platform/keyboard.h"
#include "platform/linux/portal_keyboard.h"
#include "platform/linux/portal_shortcuts.h"
#include "support/private_bus.h"

namespace {

const QString portalPath = "/org/freedesktop/portal/desktop";
const QString shortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";

TEST(PortalShortcuts, CombinationsAndTheirTriggers) {
    // An empty codes list means the text is no combination; an empty trigger means a portal cannot
    // be asked for it. The second can happen without the first, as with A+B.
    struct Case {
        const char* keys;
        std::vector<int> codes;
        const char* trigger;
    };
    // Triggers take key names in another spelling than the combinations: R becomes r, DEL becomes
    // Delete and ENTER becomes Return, while F12 and 9 stay. Function keys count up from VK_F1, so
    // F12 is VK_F1 + 11. The rejected texts include a lone modifier, a lower-case letter, an empty
    // part between two plus signs and a repeated modifier.
    const Case cases[] = {
        {"CTRL+SHIFT+R", {VK_CONTROL, VK_SHIFT, 'R'}, "CTRL+SHIFT+r"},
        {"CTRL+ALT+DEL", {VK_CONTROL, VK_MENU, VK_DELETE}, "CTRL+ALT+Delete"},
        {"ALT+F12", {VK_MENU, VK_F1 + 11}, "ALT+F12"},
        {"SHIFT+ENTER", {VK_SHIFT, VK_RETURN}, "SHIFT+Return"},
        {"CTRL+9", {VK_CONTROL, '9'}, "CTRL+9"},
        // Keys, but no trigger a portal takes: one key besides the modifiers, and one modifier.
        {"CTRL+F5+R", {VK_CONTROL, VK_F1 + 4, 'R'}, ""},
        {"A+B", {'A', 'B'}, ""},
        {"CTRL+SHIFT", {VK_CONTROL, VK_SHIFT}, ""},
        // No combination at all.
        {"CTRL", {}, ""},
        {"", {}, ""},
        {"CTRL+WIN+R", {}, ""},
        {"CTRL+r", {}, ""},
        {"CTRL++R", {}, ""},
        {"CTRL+CTRL+R", {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keysOfCombination(c.keys), c.codes) << c.keys;
        EXPECT_EQ(portalTrigger(c.keys), c.trigger) << c.keys;
    }
}

// A desktop portal offering global shortcuts, on a thread of its own (the keyboard's first
// question waits for the answer); the test drives its signals.
class FakePortal : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    // Runs on the portal's thread and holds the mutex for the whole message, so a test that sees
    // boundSession change also finds bound filled and the answers already sent. Returning false
    // leaves the message to Qt as unhandled.
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override {
        std::lock_guard lock(mutex);
        QDBusConnection bus = c;
        if (m.interface() == "org.freedesktop.DBus.Properties" && m.member() == "Get") {
            if (!offersShortcuts)
                bus.send(
                    m.createErrorReply("org.freedesktop.DBus.Error.UnknownInterface", "no such interface"));
            else
                bus.send(m.createReply(QVariant::fromValue(QDBusVariant(uint(1)))));
            return true;
        }
        if (m.interface() == "org.freedesktop.portal.Session" && m.member() == "Close") {
            closed.push_back(m.path());
            bus.send(m.createReply());
            return true;
        }
        if (m.interface() != shortcutsInterface)
            return false;
        // Both calls handled below carry their options map as the last argument, whatever comes
        // before it.
        const QVariantMap options = qdbus_cast<QVariantMap>(m.arguments().last());
        // The request path is built from the caller's unique bus name and its token, so the caller
        // can know it before the reply comes: ":1.5" with token "t" gives .../request/1_5/t.
        QString sender = m.service().mid(1).replace('.', '_');
        const QString request =
            portalPath + "/request/" + sender + "/" + options.value("handle_token").toString();
        // The method reply carries just the request's path; the actual outcome follows as a
        // Response signal on that path.
        bus.send(m.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QVariantMap results;
        if (m.member() == "CreateSession") {
            session =
                portalPath + "/session/" + sender + "/" + options.value("session_handle_token").toString();
            results["session_handle"] = session;
            ++sessions;
        } else if (m.member() == "BindShortcuts") {
            // A bind replaces the recorded list, so after a second bind the tests see the new
            // session's shortcuts alone.
            bound.clear();
            boundSession = qdbus_cast<QDBusObjectPath>(m.arguments()[0]).path();
            const QDBusArgument list = m.arguments()[1].value<QDBusArgument>();
            list.beginArray();
            // The list holds structures of an id and a property map; each is flattened to "id
            // trigger description" so a test can compare plain strings.
            while (!list.atEnd()) {
                QString id;
                QVariantMap properties;
                list.beginStructure();
                list >> id >> properties;
                list.endStructure();
                bound.push_back((id + " " + properties.value("preferred_trigger").toString() + " " +
                                 properties.value("description").toString())
                                    .toStdString());
            }
            list.endArray();
        }
        QDBusMessage response =
            QDBusMessage::createSignal(request, "org.freedesktop.portal.Request", "Response");
        // Code 0 tells the caller that the request succeeded; the session handle travels in the
        // results.
        response << uint(0) << results;
        bus.send(response);
        return true;
    }

    // Guards the fields below, written on the portal's thread and read or set by the tests. It is
    // not recursive: session() takes it too, so it must not be held while calling session() or
    // waiting with until().
    std::mutex mutex;
    bool offersShortcuts = true;
    QString session, boundSession;
    int sessions = 0;
    std::vector<std::string> bound;
    std::vector<QString> closed;
};

class PortalKeyboardTest : public ::testing::Test {
protected:
    // The object is registered and its thread started before the service name is claimed, so
    // whoever finds the name also finds something that answers. The keyboard comes last for the
    // same reason.
    void SetUp() override {
        if (!bus.running())
            GTEST_SKIP() << "dbus-daemon could not be started here";
        portalBus = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "fake-portal");
        ASSERT_TRUE(portalBus.isConnected());
        // SubPath also routes calls on paths below this one to the fake, which is how Close on a
        // session's own path arrives.
        ASSERT_TRUE(portalBus.registerVirtualObject(portalPath, &portal, QDBusConnection::SubPath));
        thread.start();
        portal.moveToThread(&thread);
        ASSERT_TRUE(portalBus.registerService("org.freedesktop.portal.Desktop"));
        keyboard = makePortalKeyboard(bus.address());
    }
    // Runs after a skipped SetUp as well, hence the check for the bus. The keyboard goes first,
    // while the portal can still answer it, and the thread must have ended before its QThread is
    // destroyed.
    void TearDown() override {
        keyboard.reset();
        if (bus.running()) {
            portalBus.unregisterObject(portalPath);
            QDBusConnection::disconnectFromBus("fake-portal");
        }
        thread.quit();
        thread.wait();
    }
    // Lets the keyboard take in what arrived, until done() holds (at most 10 s).
    template <class F> bool until(F done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        return true;
    }
    // Lets every signal sent so far reach the keyboard: a question to the portal on the
    // keyboard's own connection is answered after them, and their deliveries are then queued.
    void settle() {
        QDBusMessage ping = QDBusMessage::createMethodCall("org.freedesktop.portal.Desktop", portalPath,
                                                           "org.freedesktop.DBus.Properties", "Get");
        ping << shortcutsInterface << QString("version");
        // Connecting under a name already in use returns the existing connection, so this name
        // must match the one the keyboard uses. With another name the ping would travel on a
        // separate connection and prove nothing about the order of the keyboard's signals.
        QDBusConnection::connectToBus(QString::fromStdString(bus.address()),
                                      QString::fromStdString("velocitrone-portal-keys " + bus.address()))
            .call(ping);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Sends on the connection the fake answers on, so the signal cannot overtake an earlier
    // Response. It returns after settle(), so the caller can check the keyboard at once.
    void signal(const char* name, const QString& session, const QString& id) {
        QDBusMessage s = QDBusMessage::createSignal(portalPath, shortcutsInterface, name);
        s << QVariant::fromValue(QDBusObjectPath(session)) << id << qulonglong(0) << QVariantMap{};
        portalBus.send(s);
        settle();
    }
    // Gives the session last bound, not the one last created, so a non-empty or changed value
    // means BindShortcuts has arrived.
    QString session() {
        std::lock_guard lock(portal.mutex);
        return portal.boundSession;
    }
    // Counts as one poll: a tap that is already over shows in the first call after it and is gone
    // in the next.
    std::vector<int> held() { return keyboard->keysHeld({VK_CONTROL, VK_SHIFT, VK_MENU, 'R', 'F'}); }
    // The third entry has two keys besides its modifier, so it yields no trigger and must not
    // reach the portal.
    const std::vector<KeyCombination> both = {{"crash-recovery", "CTRL+SHIFT+R", "Crash Recovery"},
                                              {"free-ram", "CTRL+ALT+F", "Free RAM"},
                                              {"cannot-bind", "CTRL+F5+R", "not bound"}};
    const std::vector<int> crashKeys = {VK_CONTROL, VK_SHIFT, 'R'};

    // Declared first so that it is destroyed last, after everything that talks over it.
    PrivateBus bus;
    QDBusConnection portalBus{QString()};
    QThread thread;
    FakePortal portal;
    std::unique_ptr<Keyboard> keyboard;
};

TEST_F(PortalKeyboardTest, BindsTheCombinationsWithTheirDescriptions) {
    EXPECT_TRUE(keyboard->available());
    EXPECT_FALSE(keyboard->readsEveryKey()) << "it tells only the bound combinations";
    keyboard->listenFor(both);
    ASSERT_TRUE(until([&] { return !session().isEmpty(); }));
    std::lock_guard lock(portal.mutex);
    EXPECT_EQ(portal.bound, (std::vector<std::string>{"crash-recovery CTRL+SHIFT+r Crash Recovery",
                                                      "free-ram CTRL+ALT+f Free RAM"}));
    EXPECT_EQ(portal.boundSession, portal.session);
}

TEST_F(PortalKeyboardTest, ATapIsSeenOnceAndNeverActsAHoldActsOnce) {
    keyboard->listenFor(both);
    ASSERT_TRUE(until([&] { return !session().isEmpty(); }));
    const QString s = session();

    // A tap: pressed and released between two polls.
    QuickKeyHold hold;
    // A made-up clock in milliseconds, passed to due() by hand, so the hold times do not depend on
    // how fast the test runs.
    uint32_t now = 1000;
    signal("Activated", s, "crash-recovery");
    signal("Deactivated", s, "crash-recovery");
    EXPECT_EQ(held(), crashKeys) << "a tap between two polls is still seen";
    EXPECT_FALSE(hold.due(true, now));
    // Ten polls take the clock from 1000 to 2000, well past the hold time, so a tap wrongly kept
    // as a hold would show.
    for (int i = 0; i < 10; ++i) {
        now += 100;
        EXPECT_TRUE(held().empty());
        EXPECT_FALSE(hold.due(false, now)) << "a tap never acts";
    }

    // A hold: the keys stay held from the activation to the release; it acts once, at 500 ms.
    signal("Activated", s, "crash-recovery");
    int acted = 0;
    uint32_t actedAt = 0;
    // The clock moves on to 2100 and the polls run to 3100. The action is expected at 2600, 500 ms
    // after the start, and the five polls after it must not act again.
    const uint32_t start = now += 100;
    for (; now <= start + 1000; now += 100) {
        ASSERT_EQ(held(), crashKeys);
        if (hold.due(true, now))
            ++acted, actedAt = now - start;
    }
    EXPECT_EQ(acted, 1);
    EXPECT_EQ(actedAt, QuickKeyHold::holdMs);
    signal("Deactivated", s, "crash-recovery");
    EXPECT_TRUE(held().empty());

    // Signals of no combination of this keyboard's session hold nothing.
    signal("Activated", s, "cannot-bind");
    signal("Activated", s, "someone-else");
    // A valid id, but under a session the portal never gave this keyboard.
    signal("Activated", "/org/freedesktop/portal/desktop/session/other/x", "crash-recovery");
    EXPECT_TRUE(held().empty());
}

TEST_F(PortalKeyboardTest, AChangedCombinationIsBoundAfreshAndTheOldSessionClosed) {
    keyboard->listenFor(both);
    ASSERT_TRUE(until([&] { return !session().isEmpty(); }));
    const QString first = session();
    keyboard->listenFor(both); // unchanged: nothing asked
    // The ping uses the keyboard's connection, so a needless CreateSession would have been counted
    // before the check below.
    settle();
    {
        std::lock_guard lock(portal.mutex);
        EXPECT_EQ(portal.sessions, 1);
    }
    std::vector<KeyCombination> changed = both;
    changed[0].keys = "CTRL+ALT+R";
    keyboard->listenFor(changed);
    ASSERT_TRUE(until([&] { return session() != first; }));
    {
        std::lock_guard lock(portal.mutex);
        // Checked as soon as the new bind is seen, so the old session has to be closed before the
        // new one is bound.
        EXPECT_EQ(portal.closed, std::vector<QString>{first});
        EXPECT_EQ(portal.bound.at(0), "crash-recovery CTRL+ALT+r Crash Recovery");
    }
    // Both sessions use the same id, so the session path alone tells the stale signal from the
    // current one.
    signal("Activated", first, "crash-recovery");
    EXPECT_TRUE(held().empty()) << "the closed session's signals count no more";
    signal("Activated", session(), "crash-recovery");
    EXPECT_EQ(held(), (std::vector<int>{VK_CONTROL, VK_MENU, 'R'}));
}

TEST_F(PortalKeyboardTest, APortalWithoutGlobalShortcutsIsNoKeyboard) {
    {
        std::lock_guard lock(portal.mutex);
        // The keyboard already exists by now, so the test relies on it not asking the portal
        // before available() is called.
        portal.offersShortcuts = false;
    }
    EXPECT_FALSE(keyboard->available());
    keyboard->listenFor(both);
    settle();
    std::lock_guard lock(portal.mutex);
    EXPECT_EQ(portal.sessions, 0);
}

TEST(PortalKeyboardAlone, NoPortalOnTheBusIsNoKeyboard) {
    PrivateBus bus;
    if (!bus.running())
        GTEST_SKIP() << "dbus-daemon could not be started here";
    auto keyboard = makePortalKeyboard(bus.address());
    EXPECT_FALSE(keyboard->available());
    // With nobody to answer, listening must still return and leave the keyboard reporting no keys.
    keyboard->listenFor({{"crash-recovery", "CTRL+SHIFT+R", "Crash Recovery"}});
    EXPECT_TRUE(keyboard->keysHeld({VK_CONTROL, VK_SHIFT, 'R'}).empty());
    EXPECT_FALSE(keyboard->isKeyHeld(VK_CONTROL));
}

} // namespace
