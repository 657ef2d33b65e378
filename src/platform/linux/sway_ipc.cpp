/*
 * Talks to sway over its Unix socket and turns the JSON answers into window lists and success
 * flags. Both views() and run() go through ask(), which opens a connection, sends one message,
 * reads one answer and closes again, so no connection state is carried from one call to the next.
 * The parsing and quoting functions need no socket and work on plain text. Failures are not told
 * apart: they come out as an empty list or false.
 */
#include "platform/linux/sway_ipc.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Six bytes without a terminating zero, so sizeof gives exactly what goes on the wire.
constexpr char magic[] = {'i', '3', '-', 'i', 'p', 'c'};
constexpr uint32_t runCommand = 0;
constexpr uint32_t getTree = 4;
// An answer larger than this is no answer of a desktop's tree.
constexpr uint32_t answerLimit = 64u << 20;
// Applies to each wait for more bytes, not to the whole answer, so a large tree may take longer as
// long as data keeps coming.
constexpr int answerWaitMs = 2000;

// Goes depth first and adds a window before its children, which gives tree order. The name of the
// nearest workspace above is handed down, since a window's node is not asked for it; above any
// workspace it is empty.
void walk(const QJsonObject& node, const QString& workspace, std::vector<SwayView>& out) {
    const QString type = node.value("type").toString();
    const QString here = type == "workspace" ? node.value("name").toString() : workspace;
    // Containers that merely group others have no process of their own; they are not listed, but
    // their children are still visited.
    if ((type == "con" || type == "floating_con") && node.contains("pid") && node.value("pid").toInt() > 0) {
        SwayView v;
        v.id = int64_t(node.value("id").toDouble());
        v.pid = node.value("pid").toInt();
        // A null or missing app_id reads as an empty string, and then the X class is taken.
        QString app = node.value("app_id").toString();
        if (app.isEmpty())
            app = node.value("window_properties").toObject().value("class").toString();
        v.appId = app.toStdString();
        v.title = node.value("name").toString().toStdString();
        v.workspace = here.toStdString();
        v.floating = type == "floating_con";
        if (node.value("shell").toString() == "xwayland")
            v.xWindow = uint32_t(node.value("window").toDouble());
        out.push_back(std::move(v));
    }
    for (const char* list : {"nodes", "floating_nodes"})
        for (const QJsonValue& child : node.value(list).toArray())
            walk(child.toObject(), here, out);
}

// send may take just part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
// turns a closed connection into an error return instead of a SIGPIPE that could end the program.
bool writeAll(int fd, const char* data, size_t size) {
    while (size) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Succeeds only with exactly size bytes; a timeout or a connection closed early is a failure. Size
// 0 succeeds without waiting, so an answer with an empty body is accepted.
bool readAll(int fd, char* data, size_t size) {
    while (size) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, answerWaitMs) <= 0)
            return false;
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

std::vector<SwayView> swayViewsOfTree(const std::string& json) {
    std::vector<SwayView> out;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    if (doc.isObject())
        walk(doc.object(), QString(), out);
    return out;
}

bool swayCommandsSucceeded(const std::string& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    // An empty array confirms nothing and so counts as failure; a result without a "success" field
    // does too, because toBool then gives false.
    if (!doc.isArray() || doc.array().isEmpty())
        return false;
    for (const QJsonValue& result : doc.array())
        if (!result.toObject().value("success").toBool())
            return false;
    return true;
}

// Quotes and backslashes get a backslash in front, so they cannot end the argument early: say "hi"
// becomes "say \"hi\"".
std::string swayQuoted(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
        if (ch == '"' || ch == '\\')
            out += '\\';
        out += ch;
    }
    return out + "\"";
}

// Nothing is connected here, so an object does not yet mean that sway answers.
std::unique_ptr<SwayIpc> SwayIpc::ofSession() {
    const char* path = std::getenv("SWAYSOCK");
    if (!path || !*path)
        return nullptr;
    return std::make_unique<SwayIpc>(path);
}

std::vector<SwayView> SwayIpc::views() {
    auto answer = ask(getTree, "");
    return answer ? swayViewsOfTree(*answer) : std::vector<SwayView>{};
}

// False does not mean that nothing happened: some commands of the line may have succeeded, or the
// answer may have been lost after sending.
bool SwayIpc::run(const std::string& commands) {
    auto answer = ask(runCommand, commands);
    return answer && swayCommandsSucceeded(*answer);
}

std::optional<std::string> SwayIpc::ask(uint32_t type, const std::string& payload) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its terminating zero, which the copy below includes; a longer one is
    // refused rather than cut to another name.
    if (path_.size() >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    // Set only when the whole exchange succeeds. The failures below fall through instead of
    // returning, so the descriptor is closed.
    std::optional<std::string> answer;
    // The message: the magic, the payload's length and the message type (native byte order).
    std::string message(magic, sizeof magic);
    // With an empty payload the message is 14 bytes: 6 of magic, 4 of length (0) and 4 of type.
    const uint32_t head[2] = {uint32_t(payload.size()), type};
    message.append(reinterpret_cast<const char*>(head), sizeof head);
    message += payload;
    char replyHead[sizeof magic + 8];
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        writeAll(fd, message.data(), message.size()) && readAll(fd, replyHead, sizeof replyHead) &&
        std::memcmp(replyHead, magic, sizeof magic) == 0) {
        uint32_t length = 0, replyType = 0;
        // Copied out byte by byte because the numbers start at offset 6, which is not aligned for
        // a uint32_t.
        std::memcpy(&length, replyHead + sizeof magic, 4);
        std::memcpy(&replyType, replyHead + sizeof magic + 4, 4);
        // The length is checked before the buffer is allocated, so a wrong header cannot ask for
        // gigabytes.
        if (replyType == type && length <= answerLimit) {
            std::string body(length, '\0');
            if (readAll(fd, body.data(), body.size()))
                answer = std::move(body);
        }
    }
    ::close(fd);
    return answer;
}
