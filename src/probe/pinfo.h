#pragma once
// The tree of probed objects: the computer, its processes with their windows and usage series,
// and the autostart entries. Every node owns its children; readers walk `children` by index and
// test `type`.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/desktop_windows.h"
#include "platform/processes.h"

// Type codes, one bit each.
constexpr int32_t P_COMPUTER = 1;
constexpr int32_t P_PROCESS = 2;
constexpr int32_t P_WINDOW = 8;
constexpr int32_t P_STATS = 16;
constexpr int32_t P_AUTOSTART = 32;
constexpr int32_t P_LOG = 64;

// Update states: what the last probe update did to a node.
constexpr int32_t P_NEW = 2;
constexpr int32_t P_CHANGED = 1;
constexpr int32_t P_UNCHANGED = 0;
constexpr int32_t P_GONE = -1;

// Reserved ids.
constexpr int32_t P_ID_CPU_USAGE = -5001;
constexpr int32_t P_ID_MEM_USAGE = -5002;
constexpr int32_t P_ID_LOG = -6000;

// An icon as the node owns it: an opaque image.
using PIcon = IconImage;

class PInfo {
public:
    using Children = std::vector<std::unique_ptr<PInfo>>;

    virtual ~PInfo() = default;
    PInfo(const PInfo&) = delete;
    PInfo& operator=(const PInfo&) = delete;

    // The first child with this id, or nullptr.
    PInfo* getChild(int32_t id) const;
    // Copies id, state, name and time, then the class's own fields, from a node of the same
    // type; children are never copied. Raises "PInfo::assign(), different types" (behind the
    // prefixes of the classes involved) and leaves this node unchanged when the types differ.
    virtual void assign(const PInfo& other);
    // A new node of the same class with this node's contents and no children.
    virtual std::unique_ptr<PInfo> clone() const = 0;

    int32_t type;
    int32_t id = 0;
    int32_t state = P_NEW;
    std::string name;
    double time; // days since 1899-12-30, local time
    Children children;

protected:
    explicit PInfo(int32_t typeCode);
};

class PComputer : public PInfo {
public:
    PComputer();
    void assign(const PInfo& other) override;
    std::unique_ptr<PInfo> clone() const override;

    int32_t osKind = 0;
    uint64_t totalMemory = 0; // bytes
};

class PProcess : public PInfo {
public:
    PProcess();
    void assign(const PInfo& other) override;
    std::unique_ptr<PInfo> clone() const override;

    std::string path;
    std::unique_ptr<PIcon> icon;
    int32_t mainWindow = -1; // index in children of the window that names the process
    int32_t basePriority = 0;
    int32_t threadCount = 0;
    float cpuUsage = -1.0f; // percent of all processors; -1 until the first sample
    int64_t memUsage = -1;  // resident bytes; -1 while unknown
    double lastCpuTime = 0; // days of CPU time at the last sample
    double lastSampleTime = 0;
    // When the process started, in seconds after boot, as the snapshot gave it: with the id,
    // what names this very process when the program acts on it later.
    double startSecsSinceBoot = 0;
    ProcessIdentity identity() const { return {id, startSecsSinceBoot}; }
};

class PWindow : public PInfo {
public:
    PWindow();
    void assign(const PInfo& other) override;
    std::unique_ptr<PInfo> clone() const override;

    std::unique_ptr<PIcon> icon;
    int32_t showState = 0; // 0 minimised, 1 normal, 3 maximised
    bool visible = false;
    bool foreground = false;
};

class PAutostart : public PInfo {
public:
    PAutostart();
    void assign(const PInfo& other) override;
    std::unique_ptr<PInfo> clone() const override;

    std::string command;
    int32_t rootKey = 0; // 0x80000001 current user, 0x80000002 local machine
    std::string keyPath;
    std::string valueName;
    bool enabled = false;
    std::unique_ptr<PIcon> icon;
};

struct PStatsValue {
    float value;
    double time;
};

// A measured figure's history, thinned as it grows (see add).
class PStats : public PInfo {
public:
    PStats();
    void assign(const PInfo& other) override;
    std::unique_ptr<PInfo> clone() const override;
    // Appends a sample unless it equals the newest; about every 102 appends program-wide one
    // series is thinned: recent samples kept in full, older ones where the figure moved.
    void add(float value);

    float minValue = 1.0e9f;
    float maxValue = -1.0e9f;
    double firstTime;
    double lastTime;
    std::vector<PStatsValue> values;

    // Appends since the last thinning pass, over every series of the program.
    static int32_t thinningCounter;
};

struct PLogEntry {
    uint8_t a = 0;
    uint8_t b = 0;
    uint16_t c = 0;
    uint16_t d = 0;
    double time = 0;
};

// Kept under the root from the first probe update to the second; nothing writes to it.
class PLog : public PInfo {
public:
    PLog();
    void assign(const PInfo& other) override;
    std::unique_ptr<PInfo> clone() const override;

    double startTime;
    double lastTime;
    std::vector<PLogEntry> entries;
    std::vector<std::string> labels;
};

// Removes the element at index, keeping the order of the others.
template <class T> void eraseAt(std::vector<T>& list, size_t index) {
    if (index >= list.size())
        throw std::out_of_range("eraseAt, index " + std::to_string(index) + " out of range");
    list.erase(list.begin() + std::ptrdiff_t(index));
}

// Runs f; an error it raises is raised again with prefix in front of its message.
template <class F> auto withPrefix(const char* prefix, F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const std::exception& e) {
        throw std::runtime_error(prefix + std::string(e.what()));
    }
}
