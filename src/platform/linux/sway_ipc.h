#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One window as sway's own command socket describes it.
struct SwayView {
    int64_t id = 0; // sway's container id
    int32_t pid = 0;
    std::string appId; // the Wayland app id, else an X window's class
    std::string title;
    std::string workspace; // "__i3_scratch" while it is in the scratchpad
    bool floating = false;
    uint32_t xWindow = 0; // the X window of an X program's view (XWayland), 0 for a Wayland one
};

// The windows of a get_tree answer, in tree order; none for text that is no such answer.
std::vector<SwayView> swayViewsOfTree(const std::string& json);
// Whether every command of a run_command answer succeeded (false for text that is none).
bool swayCommandsSucceeded(const std::string& json);
// A text as a double-quoted argument of a sway command.
std::string swayQuoted(const std::string& text);

// sway's command socket ($SWAYSOCK): where the foreign-toplevel list cannot hide a window (sway
// minimises nothing), sway's scratchpad can.
class SwayIpc {
public:
    explicit SwayIpc(std::string socketPath) : path_(std::move(socketPath)) {}
    // The socket SWAYSOCK names; null when it names none.
    static std::unique_ptr<SwayIpc> ofSession();

    std::vector<SwayView> views();
    // Runs a command line; whether sway carried out all of it.
    bool run(const std::string& commands);

private:
    // One message and its answer; none when sway cannot be reached or answers wrongly.
    std::optional<std::string> ask(uint32_t type, const std::string& payload);
    std::string path_;
};
