/*
 * Finds systemd's group path in a cgroup listing and judges it by its first part.
 * servicePlaceOfCgroup passes the text to systemdCgroupPath, then any path found to placeOfPath.
 * All of it works on views, so a returned path is valid only as long as the caller's text.
 */
#include "platform/linux/proc_cgroup.h"

namespace {

bool endsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

ServicePlace placeOfPath(std::string_view path) {
    if (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    const std::string_view top = path.substr(0, path.find('/'));
    // Tested before the suffixes, which both names also carry: after them,
    // "/system.slice/ssh.service" would come out as Elsewhere.
    if (top == "system.slice" || top == "init.scope")
        return ServicePlace::SystemService;
    if (endsWith(top, ".slice") || endsWith(top, ".scope"))
        return ServicePlace::Elsewhere;
    return ServicePlace::Unknown;
}

} // namespace

std::optional<std::string_view> systemdCgroupPath(std::string_view text) {
    std::optional<std::string_view> unified;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        // ID:CONTROLLERS:PATH; the path itself may hold colons.
        const size_t first = line.find(':');
        const size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos)
            continue;
        const std::string_view id = line.substr(0, first);
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string_view path = line.substr(second + 1);
        // systemd's own hierarchy says it best; on a hybrid machine both lines agree anyway.
        if (controllers == "name=systemd")
            return path;
        // Only remembered, not returned, because a name=systemd line further down still wins.
        if (id == "0" && controllers.empty())
            unified = path;
    }
    return unified;
}

ServicePlace servicePlaceOfCgroup(std::string_view text) {
    const auto path = systemdCgroupPath(text);
    return path ? placeOfPath(*path) : ServicePlace::Unknown;
}
